/*
 * Recovers preference rows from the raw bytes of a SQLite file and its log without calling SQLite,
 * so a broken schema or tree above the rows does not matter. SalvageRows first builds Pages, which
 * lays the log's committed pages over the file's, then visits each table leaf page that is not on
 * the free list. Each cell there is joined with its overflow pages by Payload and decoded by
 * PrefsRow, which turns away records that are not shaped like a preference. Pages holds only
 * views, so both input buffers must outlive it; the rows returned are copies.
 */
#include "platform/desktop/SqliteSalvage.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

namespace quillrow {
namespace {

constexpr std::size_t FileHeaderBytes = 100;
constexpr std::size_t LogHeaderBytes = 32;
constexpr std::size_t FrameHeaderBytes = 24;
constexpr std::uint8_t TableLeafPage = 0x0d;
constexpr std::size_t PrefsColumns = 4;
// More overflow pages than any preference value needs: a loop in a damaged chain ends here.
constexpr int MaxOverflowPages = 4096;

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
	const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
	return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

std::uint32_t Big16(std::string_view bytes, std::size_t at) {
	return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
		static_cast<unsigned char>(bytes[at + 1]);
}

bool IsPageSize(std::uint32_t size) {
	return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// A SQLite varint at `at`, advancing it; nothing when it runs past the end.
std::optional<std::uint64_t> Varint(std::string_view bytes, std::size_t& at) {
	// Each of the first eight bytes gives seven bits and the ninth gives all eight, which fills 64
	// bits. For example, 0x81 0x00 gives 1 << 7 | 0 = 128.
	std::uint64_t value = 0;
	for (int i = 0; i < 9; ++i) {
		if (at >= bytes.size())
			return std::nullopt;
		const auto byte = static_cast<unsigned char>(bytes[at++]);
		if (i == 8)
			return value << 8 | byte;
		value = value << 7 | (byte & 0x7f);
		if (!(byte & 0x80))
			return value;
	}
	return value;
}

// The pages as they stand: the file's, with each page the log's committed frames
// wrote replaced by its latest version there.
class Pages {
public:
	Pages(std::string_view file, std::string_view log) {
		if (file.size() >= FileHeaderBytes && std::memcmp(file.data(), "SQLite format 3", 16) == 0) {
			// 65536 does not fit the header's two-byte field, so the format stores it as 1.
			const std::uint32_t size = Big16(file, 16) == 1 ? 65536 : Big16(file, 16);
			if (IsPageSize(size)) {
				_pageSize = size;
				_reserved = static_cast<unsigned char>(file[20]);
			}
		}
		// With the file's header unreadable, the log's own header can still tell the page size. A
		// wrong size would cut every page at the wrong place.
		if (_pageSize == 0 && log.size() >= LogHeaderBytes && IsPageSize(Big32(log, 8)))
			_pageSize = Big32(log, 8);
		if (_pageSize == 0)
			_pageSize = 4096;  // what the store writes
		// Keeps Usable() above 480 when the reserved byte is damaged, so the subtractions in
		// Payload cannot wrap below zero.
		if (_reserved >= _pageSize - 480)
			_reserved = 0;
		// Pages are numbered from 1: with 4096-byte pages, offset 8192 is page 3. An incomplete
		// page at the end of the file is left out.
		for (std::size_t at = 0; at + _pageSize <= file.size(); at += _pageSize)
			_pages[static_cast<std::uint32_t>(at / _pageSize + 1)] = file.substr(at, _pageSize);
		ReadLog(log);
	}

	std::uint32_t PageSize() const { return _pageSize; }
	std::uint32_t Usable() const { return _pageSize - _reserved; }
	const std::map<std::uint32_t, std::string_view>& All() const { return _pages; }
	std::optional<std::string_view> Get(std::uint32_t number) const {
		const auto found = _pages.find(number);
		if (found == _pages.end())
			return std::nullopt;
		return found->second;
	}

private:
	// Frames count up to the last commit frame whose salts and running checksum
	// hold, as SQLite itself would replay them.
	void ReadLog(std::string_view log) {
		if (log.size() < LogHeaderBytes || Big32(log, 8) != _pageSize)
			return;
		const std::uint32_t magic = Big32(log, 0);
		if (magic != 0x377f0682 && magic != 0x377f0683)
			return;
		const bool bigEndian = magic & 1;
		std::uint32_t s0 = 0;
		std::uint32_t s1 = 0;
		// The sums carry on from the log header through every frame, so each frame's check depends
		// on all bytes summed before it. That is why the first mismatch ends the replay instead of
		// skipping one frame.
		const auto sum = [&](std::string_view bytes) {
			for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
				std::uint32_t x0 = 0;
				std::uint32_t x1 = 0;
				if (bigEndian) {
					x0 = Big32(bytes, i);
					x1 = Big32(bytes, i + 4);
				} else {
					std::memcpy(&x0, bytes.data() + i, 4);
					std::memcpy(&x1, bytes.data() + i + 4, 4);
				}
				s0 += x0 + s1;
				s1 += x1 + s0;
			}
		};
		sum(log.substr(0, 24));
		if (s0 != Big32(log, 24) || s1 != Big32(log, 28))
			return;
		const std::uint32_t salt1 = Big32(log, 16);
		const std::uint32_t salt2 = Big32(log, 20);
		std::map<std::uint32_t, std::string_view> uncommitted;
		for (std::size_t at = LogHeaderBytes; at + FrameHeaderBytes + _pageSize <= log.size();
			 at += FrameHeaderBytes + _pageSize) {
			const std::string_view frame = log.substr(at, FrameHeaderBytes + _pageSize);
			// Frames left from before the log was last restarted carry other salts; they mark the
			// end of the current log.
			if (Big32(frame, 8) != salt1 || Big32(frame, 12) != salt2)
				break;
			sum(frame.substr(0, 8));
			sum(frame.substr(FrameHeaderBytes));
			if (s0 != Big32(frame, 16) || s1 != Big32(frame, 20))
				break;
			// Held back until a commit frame arrives, so the pages of an unfinished transaction
			// never replace the file's. A later frame for the same page replaces the earlier one.
			uncommitted[Big32(frame, 0)] = frame.substr(FrameHeaderBytes);
			if (Big32(frame, 4) != 0) {  // a commit frame
				for (const auto& [number, page] : uncommitted)
					_pages[number] = page;
				uncommitted.clear();
			}
		}
	}

	std::uint32_t _pageSize = 0;
	std::uint32_t _reserved = 0;
	std::map<std::uint32_t, std::string_view> _pages;
};

// The pages the header's free list names; empty when it cannot be followed.
std::set<std::uint32_t> FreePages(const Pages& pages) {
	// Freed pages can still hold old rows that look valid, and those would bring back deleted
	// values or clash with current ones.
	std::set<std::uint32_t> free;
	const std::optional<std::string_view> first = pages.Get(1);
	if (!first || std::memcmp(first->data(), "SQLite format 3", 16) != 0)
		return free;
	std::uint32_t trunk = Big32(*first, 32);
	std::set<std::uint32_t> seen;
	// Each trunk page names the next one; `seen` stops a damaged list that leads back to itself.
	while (trunk != 0 && seen.insert(trunk).second) {
		const std::optional<std::string_view> page = pages.Get(trunk);
		if (!page)
			break;
		free.insert(trunk);
		const std::uint32_t leaves = Big32(*page, 4);
		// The leaf count comes from the page and may be damaged, so the page's end bounds the loop
		// as well.
		for (std::uint32_t i = 0; i < leaves && 8 + 4 * (i + 1) <= page->size(); ++i)
			free.insert(Big32(*page, 8 + 4 * i));
		trunk = Big32(*page, 0);
	}
	return free;
}

// The whole payload of a cell, following its overflow chain when it has one.
std::optional<std::string> Payload(const Pages& pages, std::string_view page, std::size_t at, std::uint64_t size) {
	const std::uint64_t usable = pages.Usable();
	// A payload up to this size lies wholly in the leaf; a longer one keeps only a part there,
	// followed by the four-byte number of its first overflow page. With 4096 usable bytes the
	// limit is 4061 and minLocal is 489. A payload of 5000 gives k = 489 + 4511 % 4092 = 908, so
	// 908 bytes stay local and the other 4092 fill one overflow page exactly.
	const std::uint64_t maxLocal = usable - 35;
	std::uint64_t local = size;
	if (size > maxLocal) {
		const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
		const std::uint64_t k = minLocal + (size - minLocal) % (usable - 4);
		local = k <= maxLocal ? k : minLocal;
	}
	if (at + local > page.size())
		return std::nullopt;
	std::string payload(page.substr(at, local));
	if (local == size)
		return payload;
	if (at + local + 4 > page.size())
		return std::nullopt;
	std::uint32_t next = Big32(page, at + local);
	for (int n = 0; payload.size() < size && n < MaxOverflowPages; ++n) {
		const std::optional<std::string_view> overflow = pages.Get(next);
		// A broken chain loses the whole row; a shortened value is never returned.
		if (!overflow)
			return std::nullopt;
		const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size - payload.size(), usable - 4));
		payload.append(overflow->substr(4, take));
		next = Big32(*overflow, 0);
	}
	if (payload.size() != size)
		return std::nullopt;
	return payload;
}

struct Column {
	std::uint64_t type = 0;
	std::string_view bytes;
};

// The preference row a record holds, or nothing when it is not one.
std::optional<std::pair<std::string, PrefValue>> PrefsRow(std::string_view record) {
	std::size_t at = 0;
	const std::optional<std::uint64_t> headerSize = Varint(record, at);
	// Establishes that body starts within the record, which keeps the subtraction in the length
	// check below from wrapping.
	if (!headerSize || *headerSize > record.size() || *headerSize < at)
		return std::nullopt;
	std::vector<Column> columns;
	std::size_t body = static_cast<std::size_t>(*headerSize);
	while (at < *headerSize) {
		const std::optional<std::uint64_t> type = Varint(record, at);
		if (!type || *type == 10 || *type == 11)
			return std::nullopt;
		static constexpr std::size_t IntBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
		// From 12 up the type itself carries the length: a five-letter text has type 23, and (23 -
		// 12) / 2 = 5. Types 8 and 9 are the constants 0 and 1 and take no bytes.
		const std::uint64_t length = *type < 10 ? IntBytes[*type] : (*type - 12) / 2;
		if (length > record.size() - body)
			return std::nullopt;
		columns.push_back({*type, record.substr(body, static_cast<std::size_t>(length))});
		body += static_cast<std::size_t>(length);
	}
	// Header and body must both end exactly where they claim, with four columns. This also rejects
	// the five-column rows of SQLite's own schema table.
	if (at != *headerSize || body != record.size() || columns.size() != PrefsColumns)
		return std::nullopt;
	const auto integer = [](const Column& c) -> std::optional<std::int64_t> {
		if (c.type == 8 || c.type == 9)
			return static_cast<std::int64_t>(c.type - 8);
		if (c.type < 1 || c.type > 6)
			return std::nullopt;
		// The first byte is read as signed to carry the sign: 0xFE 0x0C becomes -2, then -512 + 12
		// = -500.
		std::int64_t value = static_cast<signed char>(c.bytes[0]);
		for (std::size_t i = 1; i < c.bytes.size(); ++i)
			value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << 8 | static_cast<unsigned char>(c.bytes[i]));
		return value;
	};
	const auto isText = [](const Column& c) { return c.type >= 12; };  // a text or, written by hand, a blob
	if (!(columns[0].type >= 13 && columns[0].type % 2 == 1))
		return std::nullopt;
	// The columns are key, kind, integer and text. Kind 0 takes its value from the integer column,
	// kind 1 from the text column, and the column not used may be null.
	const std::optional<std::int64_t> kind = integer(columns[1]);
	std::string key(columns[0].bytes);
	if (kind == 0) {
		const std::optional<std::int64_t> number = integer(columns[2]);
		if (!number || *number < INT_MIN || *number > INT_MAX || !(columns[3].type == 0 || isText(columns[3])))
			return std::nullopt;
		return std::pair{std::move(key), PrefValue(static_cast<int>(*number))};
	}
	if (kind == 1 && isText(columns[3]) && (columns[2].type == 0 || integer(columns[2])))
		return std::pair{std::move(key), PrefValue(std::string(columns[3].bytes))};
	return std::nullopt;
}

}  // namespace

SalvagedRows SalvageRows(std::string_view file, std::string_view log) {
	const Pages pages(file, log);
	const std::set<std::uint32_t> free = FreePages(pages);
	SalvagedRows salvaged;
	// Once two pages disagree on a key, neither value can be preferred, so both are dropped. The
	// key stays here so that a third copy cannot bring it back: 5, then 7, then 5 again yields no
	// value and one entry in the conflict list. Equal copies count as one.
	std::set<std::string, std::less<>> conflicting;
	for (const auto& [number, page] : pages.All()) {
		// On page 1 the tree header comes after the file header, yet cell offsets still count from
		// the start of the page.
		const std::size_t header = number == 1 ? FileHeaderBytes : 0;
		if (free.count(number) || page.size() < header + 8 || static_cast<std::uint8_t>(page[header]) != TableLeafPage)
			continue;
		const std::uint32_t cells = Big16(page, header + 3);
		for (std::uint32_t cell = 0; cell < cells && header + 8 + 2 * (cell + 1) <= page.size(); ++cell) {
			std::size_t at = Big16(page, header + 8 + 2 * cell);
			if (at >= page.size())
				continue;
			const std::optional<std::uint64_t> size = Varint(page, at);
			// The second varint is the row id, read only to move `at` to the payload. The size
			// limit stops a damaged length from being followed.
			if (!size || !Varint(page, at) || *size > (1u << 30))
				continue;
			const std::optional<std::string> payload = Payload(pages, page, at, *size);
			if (!payload)
				continue;
			std::optional<std::pair<std::string, PrefValue>> row = PrefsRow(*payload);
			if (!row || conflicting.count(row->first))
				continue;
			const auto known = salvaged.values.find(row->first);
			if (known == salvaged.values.end()) {
				salvaged.values.insert(std::move(*row));
			} else if (known->second != row->second) {
				conflicting.insert(row->first);
				salvaged.conflicting.push_back(row->first);
				salvaged.values.erase(known);
			}
		}
	}
	return salvaged;
}

}  // namespace quillrow
