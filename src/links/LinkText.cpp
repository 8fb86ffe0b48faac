#include "links/LinkText.h"

#include <algorithm>
#include <cctype>

namespace quillrow {
namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
	return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool HasControlCharacter(std::string_view text) {
	return std::any_of(text.begin(), text.end(), [](char c) {
		const auto u = static_cast<unsigned char>(c);
		return u < 0x20 || u == 0x7f;
	});
}

void AppendEscaped(std::string& out, unsigned char c) {
	out += '%';
	out += HexDigits[c >> 4];
	out += HexDigits[c & 0xf];
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
	return text.size() >= prefix.size() &&
		std::equal(prefix.begin(), prefix.end(), text.begin(),
			[](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

// Characters a web address carries as they are: the unreserved ones and the
// delimiters that give it its shape (scheme, host, path, query, fragment).
bool KeptInWebLink(unsigned char c) {
	static constexpr std::string_view Delimiters = ":/?#[]@!$&'()*+,;=%";
	return IsUnreserved(c) || Delimiters.find(static_cast<char>(c)) != std::string_view::npos;
}

// Characters a mail link's recipient carries as they are; everything else,
// above all "?", "&" and "#" that would start headers of the link's own, is encoded.
bool KeptInRecipient(unsigned char c) {
	static constexpr std::string_view Allowed = "@!$'*+=";
	return IsUnreserved(c) || Allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string EscapeQueryText(std::string_view text) {
	std::string out;
	out.reserve(text.size());
	for (const char ch : text) {
		const auto c = static_cast<unsigned char>(ch);
		if (IsUnreserved(c))
			out += ch;
		else if (c == ' ')
			out += "%20";
		else
			AppendEscaped(out, c);
	}
	return out;
}

std::optional<std::string> WebLink(std::string_view address) {
	if (HasControlCharacter(address) || !(StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://")))
		return std::nullopt;
	std::string out;
	out.reserve(address.size());
	for (const char ch : address) {
		const auto c = static_cast<unsigned char>(ch);
		if (KeptInWebLink(c))
			out += ch;
		else
			AppendEscaped(out, c);
	}
	return out;
}

std::optional<std::string> MailRecipient(std::string_view address) {
	if (HasControlCharacter(address) || address.find('@') == std::string_view::npos)
		return std::nullopt;
	std::string out;
	out.reserve(address.size());
	for (const char ch : address) {
		const auto c = static_cast<unsigned char>(ch);
		if (KeptInRecipient(c))
			out += ch;
		else
			AppendEscaped(out, c);
	}
	return out;
}

}  // namespace quillrow
