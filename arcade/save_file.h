#pragma once
// The arcade save file: one GameData record as a stream of .NET's binary serialization format,
// MS-NRBF. Integers are little-endian; a string is its length in bytes, 7 bits to a byte with
// the high bit set on every byte but the last, followed by its UTF-8 bytes.
//
//   header    00, root id 1, header id -1, major version 1, minor version 0     17 bytes
//   library   0C, library id 2, the library's display name (a string)          5 + name
//   class     05, object id 1, "GameData", member count 7, the seven member
//             names, seven times 00 (primitive), the member types (01 Boolean,
//             08 Int32), library id 2                                         117 bytes
//   values    the members in order, untyped: Boolean 1 byte, Int32 4 bytes     16 bytes
//   end       0B                                                                1 byte
//
// The members: isGameStartedFirstTime, isMusicOn (Boolean), hiScore, points, textureStyle
// (Int32), canShowAds, showRate (Boolean). So a file is 156 bytes plus the library name.

#include "arcade/GameData.h"

#include <optional>
#include <string>
#include <string_view>

namespace tapfall::save_file {

// The display name that the writer gives the library defining GameData.
inline constexpr std::string_view kLibraryName =
    "tapfall, Version=0.1.0.0, Culture=neutral, PublicKeyToken=null";

std::string encode(const GameData& record);

// The record of a stream of exactly the shape above, with any library name; nothing for any
// other bytes: a short or long stream, another header, record, class, member name or type, a
// Boolean other than 0 or 1, a string running past the end. Never throws, on any bytes, and
// never makes anything by a name found in them.
std::optional<GameData> decode(std::string_view bytes);

} // namespace tapfall::save_file
