#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace kelvaro {

// Compares names the way the user's language sorts them, ignoring letter case (accents still
// count): "Alpha" before "zeta", "Émile" between "Eagle" and "Fig" in French or English.
class DisplayNameCollator {
public:
    // `locale` is an ICU locale name ("de", "sv_SE"); empty means the process's default locale,
    // which ICU takes from the environment (LC_ALL, LC_COLLATE, LANG).
    explicit DisplayNameCollator(const std::string& locale = {});
    ~DisplayNameCollator();
    DisplayNameCollator(const DisplayNameCollator&) = delete;
    DisplayNameCollator& operator=(const DisplayNameCollator&) = delete;

    // Negative, zero or positive as a sorts before, with or after b (both UTF-8).
    int compare(std::string_view a, std::string_view b) const;
    bool less(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

private:
    struct Close {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, Close> m_collator;  // null when ICU offers none: bytes compare then
};

}  // namespace kelvaro
