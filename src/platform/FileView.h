#pragma once

#include <string_view>

namespace kelvaro {

// A whole file laid out in memory to be read once, such as the history decoded at start.
// Files::kReadPadding readable bytes follow the end of bytes(), so that parsers reading ahead in
// blocks can work on it in place. The bytes stay valid while the view lives.
class FileView {
public:
    virtual ~FileView() = default;
    virtual std::string_view bytes() const = 0;
    // False when the file changed under the view while it was read (another program cut it
    // short, say): what bytes() showed may then be anything and is not to be used.
    virtual bool intact() const { return true; }
};

}  // namespace kelvaro
