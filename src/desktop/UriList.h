#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// The local files named by a text/uri-list (one URI a line, CRLF or LF, '#' lines are comments):
// the absolute, percent-decoded and normalised ("." and ".." resolved, repeated and trailing
// slashes dropped) paths of its file: URIs, in list order. URIs of other schemes, file URIs
// naming another host, and paths that decode to a control character are left out. An escape
// that is not two hexadecimal digits stays as it is written.
std::vector<std::string> filePathsFromUriList(std::string_view list);

// Latin-1 (the X STRING type) to UTF-8, and back with '?' for what Latin-1 cannot hold.
std::string utf8FromLatin1(std::string_view latin1);
std::string latin1FromUtf8(std::string_view utf8);

}  // namespace kelvaro
