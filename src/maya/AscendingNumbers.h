// Numbers in ascending order, kept small: the scene's edge numbers of a
// mesh's crease edges, the places of the flags a hard-edge rewrite changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace maya {

// Edge numbers in ascending order, each as its distance from the one before
// in seven-bit groups: mostly a byte or two a number, where a crease edge of
// a large mesh is cheap otherwise.
class AscendingNumbers {
public:
    void clear() {
        bytes_.clear();
        count_ = 0;
        last_ = 0;
    }

    void push(std::int64_t number) {
        std::uint64_t step = static_cast<std::uint64_t>(number - last_);
        last_ = number;
        ++count_;
        for (; step >= 0x80; step >>= 7) bytes_.push_back(static_cast<unsigned char>(step | 0x80));
        bytes_.push_back(static_cast<unsigned char>(step));
    }

    std::size_t size() const { return count_; }

    template <class Visit>
    void forEach(Visit&& visit) const {
        Reader reader(*this);
        std::int64_t number;
        while (reader.next(number)) visit(number);
    }

    // The numbers one at a time, from the smallest.
    class Reader {
    public:
        explicit Reader(const AscendingNumbers& numbers) : bytes_(numbers.bytes_) {}
        bool next(std::int64_t& number) {
            if (i_ == bytes_.size()) return false;
            std::uint64_t step = 0;
            for (unsigned shift = 0;; shift += 7) {
                const unsigned char byte = bytes_[i_++];
                step |= std::uint64_t(byte & 0x7F) << shift;
                if (!(byte & 0x80)) break;
            }
            number_ += static_cast<std::int64_t>(step);
            number = number_;
            return true;
        }

    private:
        const std::vector<unsigned char>& bytes_;
        std::size_t i_ = 0;
        std::int64_t number_ = 0;
    };

    // The numbers in exactly one of `a` and `b`.
    static AscendingNumbers InOneOnly(const AscendingNumbers& a, const AscendingNumbers& b) {
        AscendingNumbers only;
        Reader ra(a), rb(b);
        std::int64_t x = 0, y = 0;
        bool hasX = ra.next(x), hasY = rb.next(y);
        while (hasX || hasY) {
            if (hasX && (!hasY || x < y)) {
                only.push(x);
                hasX = ra.next(x);
            } else if (hasY && (!hasX || y < x)) {
                only.push(y);
                hasY = rb.next(y);
            } else {
                hasX = ra.next(x);
                hasY = rb.next(y);
            }
        }
        return only;
    }

private:
    std::vector<unsigned char> bytes_;
    std::size_t count_ = 0;
    std::int64_t last_ = 0;
};

}  // namespace maya
