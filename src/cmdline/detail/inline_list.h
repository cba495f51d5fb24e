// A list whose first few elements live inside it: building a tree of small commands
// then allocates only for the few commands with many arguments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace cmdline::detail {

/// Contiguous list of trivially copyable values, the first N stored inline.
template <class T, std::size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  InlineList() noexcept = default;
  InlineList(const InlineList& other) { copy_from(other); }
  InlineList(InlineList&& other) noexcept { take_from(other); }
  InlineList& operator=(const InlineList& other) {
    if (this != &other) {
      release();
      copy_from(other);
    }
    return *this;
  }
  InlineList& operator=(InlineList&& other) noexcept {
    if (this != &other) {
      release();
      take_from(other);
    }
    return *this;
  }
  ~InlineList() { release(); }

  /// Appends a copy of `value`.
  void push_back(const T& value) {
    if (size_ == capacity_) grow(capacity_ * 2);
    std::construct_at(data() + size_, value);
    ++size_;
  }
  /// Room for `n` elements without further allocation.
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }
  /// The elements, in order.
  [[nodiscard]] std::span<const T> span() const noexcept { return {data(), size_}; }

 private:
  [[nodiscard]] T* data() noexcept {
    return heap_ != nullptr ? heap_ : std::launder(reinterpret_cast<T*>(inline_.data()));
  }
  [[nodiscard]] const T* data() const noexcept {
    return heap_ != nullptr ? heap_ : std::launder(reinterpret_cast<const T*>(inline_.data()));
  }

  void grow(std::size_t n) {
    T* fresh = std::allocator<T>().allocate(n);
    std::uninitialized_copy_n(data(), size_, fresh);
    if (heap_ != nullptr) std::allocator<T>().deallocate(heap_, capacity_);
    heap_ = fresh;
    capacity_ = n;
  }
  void release() noexcept {
    if (heap_ != nullptr) std::allocator<T>().deallocate(heap_, capacity_);
    heap_ = nullptr;
    size_ = 0;
    capacity_ = N;
  }
  void copy_from(const InlineList& other) {
    if (other.size_ > N) {
      heap_ = std::allocator<T>().allocate(other.size_);
      capacity_ = other.size_;
    }
    std::uninitialized_copy_n(other.data(), other.size_, data());
    size_ = other.size_;
  }
  void take_from(InlineList& other) noexcept {
    if (other.heap_ != nullptr) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
      other.heap_ = nullptr;
      other.capacity_ = N;
    } else {
      // Only the elements in use are copied, so moving a command with few arguments is cheap.
      std::uninitialized_copy_n(other.data(), other.size_, data());
    }
    size_ = other.size_;
    other.size_ = 0;
  }

  T* heap_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = N;
  alignas(T) std::array<std::byte, N * sizeof(T)> inline_;
};

}  // namespace cmdline::detail
