#pragma once
// Making the game's outside links from texts it does not control: the addresses
// in the "App_Details" settings, and the product name and version the platform
// reports. Each text ends up inside one link and can never change what kind of
// link it is: a web address stays an http(s) page, a mail address stays the
// recipient of a mail link, and a subject stays a subject.

#include <optional>
#include <string>
#include <string_view>

namespace quillrow {

// Escapes a text for a link's query: its UTF-8 bytes percent-encoded (upper-case
// hex digits) except letters, digits and "-._~", and every blank as "%20" (never
// "+", which mail programs would show as a plus).
std::string EscapeQueryText(std::string_view text);

// The web page at `address` as a link to open: an http: or https: address, with
// blanks, quotes and other characters a link may not carry percent-encoded.
// Nothing for an empty text, one with control characters, or any other scheme
// (javascript:, file:, a leading dash or a bare word).
std::optional<std::string> WebLink(std::string_view address);

// The mail address `address` as the recipient part of a mailto: link, with every
// character that would end it ("?", "&", "#", blanks, quotes, ...) percent-encoded.
// Nothing for a text without an '@' or with control characters.
std::optional<std::string> MailRecipient(std::string_view address);

}  // namespace quillrow
