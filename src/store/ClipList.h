#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "capture/ClipItem.h"
#include "store/SearchFolder.h"

namespace kelvaro {

// How a search reads a clip's three texts, worked out by the first search that reads the clip
// and kept with it. A clip's text is held once: most texts are searched where they stand, and
// only a text whose folded form differs from it beyond ASCII capitals is held folded as well.
struct ClipSearchKeys {
    enum class Form : std::uint8_t {
        unknown,        // not worked out yet
        loweringAscii,  // ASCII: searched as it stands, its capitals compared as small letters
        asIs,           // its own folded form (or absent)
        folded,         // searched in its folded copy
    };
    Form text = Form::unknown;
    Form sourceApp = Form::unknown;
    Form customName = Form::unknown;
    struct FoldedTexts {
        std::string text, sourceApp, customName;
    };
    // The folded copies of the texts whose form is `folded`; none when no text needs one. Shared
    // by the records of a clip whose texts did not change.
    std::shared_ptr<const FoldedTexts> copies;
};

// One clip of the history. A record never changes once it is in the history: a change to a clip
// replaces its record, so a save can read the records it was handed on another thread while the
// history moves on. Only the search keys are filled in later, on the main thread alone, which
// the save never reads.
struct ClipRecord {
    ClipItem clip;
    mutable ClipSearchKeys searchKeys;
};
using SharedClipRecord = std::shared_ptr<const ClipRecord>;

// The history's clips, newest first, as the store lends them: a sequence of const ClipItem.
class ClipList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = ClipItem;
        using difference_type = std::ptrdiff_t;
        using pointer = const ClipItem*;
        using reference = const ClipItem&;

        const_iterator() = default;
        explicit const_iterator(std::vector<SharedClipRecord>::const_iterator at) : m_at(at) {}
        reference operator*() const { return (*m_at)->clip; }
        pointer operator->() const { return &(*m_at)->clip; }
        reference operator[](difference_type n) const { return m_at[n]->clip; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator& operator--() {
            --m_at;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator& operator+=(difference_type n) {
            m_at += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            m_at -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.m_at - b.m_at;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.m_at == b.m_at;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.m_at <=> b.m_at;
        }

    private:
        std::vector<SharedClipRecord>::const_iterator m_at;
    };
    using iterator = const_iterator;
    using value_type = ClipItem;
    using size_type = std::size_t;
    using reference = const ClipItem&;
    using const_reference = const ClipItem&;

    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const ClipItem& operator[](std::size_t i) const { return m_records[i]->clip; }
    const ClipItem& front() const { return m_records.front()->clip; }
    const ClipItem& back() const { return m_records.back()->clip; }
    const_iterator begin() const { return const_iterator(m_records.begin()); }
    const_iterator end() const { return const_iterator(m_records.end()); }

    // A copy of the clips as values.
    operator std::vector<ClipItem>() const { return std::vector<ClipItem>(begin(), end()); }

    const std::vector<SharedClipRecord>& records() const { return m_records; }
    std::vector<SharedClipRecord>& records() { return m_records; }

private:
    std::vector<SharedClipRecord> m_records;
};

}  // namespace kelvaro
