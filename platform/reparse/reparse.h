#ifndef VESK_PLATFORM_REPARSE_REPARSE_H_
#define VESK_PLATFORM_REPARSE_REPARSE_H_

// Which reparse points a walk of a tree must not follow. Pure, so it is built
// and tested on every platform.
//
// Windows marks many directories as reparse points: junctions, mount points
// and symbolic links, which lead somewhere else, but also the placeholders of
// cloud files (OneDrive), deduplicated and other filter-owned directories,
// whose contents are their own. A tag with the name-surrogate bit (what
// IsReparseTagNameSurrogate tests) is the first kind; only those are links.
// Tag 0 is reserved and names no kind of reparse point: a listing that
// gives it has not told the tag (Wine does so for a Unix symbolic link), and
// such a reparse point is taken for a link, since following a link can make
// a walk endless.

#include <cstdint>

constexpr std::uint32_t kFileAttributeReparsePoint = 0x400;

// Whether an entry with these attributes and this reparse tag (the
// dwReserved0 of a directory listing, meaningful only with the reparse bit)
// is a link that a walk must not follow.
bool reparse_is_link(std::uint32_t attributes, std::uint32_t tag);

#endif  // VESK_PLATFORM_REPARSE_REPARSE_H_
