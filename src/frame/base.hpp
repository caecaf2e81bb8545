// The core's own small vocabulary types. What build.rs compiles includes no
// heavy standard header; these serve instead of std::string_view,
// std::vector and std::string:
//
// - `Str`: a view of bytes (pointer and length), never owning;
// - `Buf<T>`: a growable array of plain records, move-only, memory from the
//   global operator new (so an allocation failure is std::bad_alloc);
// - `Text`: a `Buf<char>` that messages are built in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace abaq {

struct Str {
    const char* ptr = nullptr;
    std::size_t len = 0;

    constexpr Str() noexcept = default;
    constexpr Str(const char* p, std::size_t n) noexcept : ptr(p), len(n) {}
    // A string literal (or any NUL-terminated char array), without the NUL.
    template <std::size_t N>
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,google-explicit-constructor)
    constexpr Str(const char (&s)[N]) noexcept : ptr(s), len(N - 1) {}

    // Any contiguous run of chars with `data()` and `size()` (the standard
    // string and string view of the text side).
    template <class S, class = decltype(static_cast<const S*>(nullptr)->data()),
              class = decltype(static_cast<const S*>(nullptr)->size())>
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr Str(const S& s) noexcept : ptr(s.data()), len(s.size()) {}

    constexpr bool empty() const noexcept { return len == 0; }
    constexpr std::size_t size() const noexcept { return len; }
    constexpr const char* data() const noexcept { return ptr; }
    constexpr char operator[](std::size_t i) const noexcept { return ptr[i]; }
    constexpr char back() const noexcept { return ptr[len - 1]; }
    constexpr const char* begin() const noexcept { return ptr; }
    constexpr const char* end() const noexcept { return ptr + len; }
    constexpr Str sub(std::size_t from, std::size_t n) const noexcept { return Str(ptr + from, n); }
    constexpr Str from(std::size_t i) const noexcept { return Str(ptr + i, len - i); }

    // Converts to any type made from a pointer and a length (the standard
    // string and string view), for the text side that uses them.
    template <class View, class = decltype(View(static_cast<const char*>(nullptr), std::size_t{}))>
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr operator View() const {
        return View(ptr != nullptr ? ptr : "", len);
    }

    bool operator==(Str o) const noexcept {
        return len == o.len && (len == 0 || std::memcmp(ptr, o.ptr, len) == 0);
    }
    // Written out rather than through `==`: one call fewer in unoptimised builds.
    bool operator!=(Str o) const noexcept {
        return len != o.len || (len != 0 && std::memcmp(ptr, o.ptr, len) != 0);
    }
};

// Raw memory for `Buf`. Throws std::bad_alloc when there is none.
void* allocate(std::size_t bytes);
void release(void* p) noexcept;

template <class T>
class Buf {
    static_assert(__is_trivially_copyable(T), "Buf holds plain records only");

  public:
    Buf() noexcept = default;
    ~Buf() { release(data_); }
    Buf(Buf&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) {
        o.data_ = nullptr;
        o.size_ = o.cap_ = 0;
    }
    Buf& operator=(Buf&& o) noexcept {
        if (this != &o) {
            release(data_);
            data_ = o.data_;
            size_ = o.size_;
            cap_ = o.cap_;
            o.data_ = nullptr;
            o.size_ = o.cap_ = 0;
        }
        return *this;
    }
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    T& back() noexcept { return data_[size_ - 1]; }

    // Room for `extra` more elements, growing geometrically.
    void reserve_more(std::size_t extra) {
        if (cap_ - size_ >= extra) return;
        std::size_t cap = cap_ * 2;
        if (cap < size_ + extra) cap = size_ + extra;
        if (cap < 16) cap = 16;
        T* p = static_cast<T*>(allocate(cap * sizeof(T)));
        if (size_ != 0) std::memcpy(static_cast<void*>(p), data_, size_ * sizeof(T));
        release(data_);
        data_ = p;
        cap_ = cap;
    }
    void push(const T& v) {
        if (size_ == cap_) reserve_more(1);
        data_[size_++] = v;
    }
    // Appends `n` elements copied from `p`.
    void append(const T* p, std::size_t n) {
        if (n == 0) return;
        reserve_more(n);
        std::memcpy(static_cast<void*>(data_ + size_), p, n * sizeof(T));
        size_ += n;
    }
    // The `n` elements added at the end, for the caller to write.
    T* grow(std::size_t n) {
        reserve_more(n);
        T* p = data_ + size_;
        size_ += n;
        return p;
    }
    void pop() noexcept { --size_; }
    void clear() noexcept { size_ = 0; }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = 0;
};

// A message or another text being built.
class Text {
  public:
    Text() = default;
    explicit Text(Str s) { buf_.append(s.ptr, s.len); }

    Text& operator<<(Str s) {
        buf_.append(s.ptr, s.len);
        return *this;
    }
    Text& operator<<(char c) {
        buf_.push(c);
        return *this;
    }
    Text& operator<<(std::uint32_t n);

    Str str() const noexcept { return Str(buf_.data(), buf_.size()); }
    // Converts like `Str` (to the standard string, for the text side).
    template <class String,
              class = decltype(String(static_cast<const char*>(nullptr), std::size_t{}))>
    // NOLINTNEXTLINE(google-explicit-constructor)
    operator String() const {
        return String(buf_.size() != 0 ? buf_.data() : "", buf_.size());
    }
    std::size_t size() const noexcept { return buf_.size(); }
    void clear() noexcept { buf_.clear(); }

  private:
    Buf<char> buf_;
};

}  // namespace abaq
