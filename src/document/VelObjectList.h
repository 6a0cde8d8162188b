// Owning, ordered list of model objects: the base of every collection of the
// NF-e document model.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/VelExceptions.h"

namespace velmora {

// Each item lives in its own allocation, so a reference to an item stays valid
// while others are appended. Items are freed by Clear and by the list's
// destructor. Copying a list would either share or silently duplicate owned
// items, so it is not allowed.
template <class T>
class TVelObjectList {
 public:
  TVelObjectList() = default;
  TVelObjectList(const TVelObjectList&) = delete;
  TVelObjectList& operator=(const TVelObjectList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }

  // 0-based; an index outside 0..Count()-1 raises EListError.
  T& Items(int i) { return *FItems[Checked(i)]; }
  const T& Items(int i) const { return *FItems[Checked(i)]; }
  T& operator[](int i) { return Items(i); }
  const T& operator[](int i) const { return Items(i); }

  // Replaces the item at i (the old one is freed); a null item raises
  // EListError, since every item of the model must exist.
  void SetItems(int i, std::unique_ptr<T> item) {
    const std::size_t k = Checked(i);
    if (!item) throw EListError("Item nulo na lista");
    FItems[k] = std::move(item);
  }

  // Creates an item with its own constructor, appends it and returns it.
  T& New() {
    FItems.push_back(std::make_unique<T>());
    return *FItems.back();
  }
  T& Add() { return New(); }
  // Appends an item made elsewhere (a null item raises EListError).
  T& Add(std::unique_ptr<T> item) {
    if (!item) throw EListError("Item nulo na lista");
    FItems.push_back(std::move(item));
    return *FItems.back();
  }

  void Clear() { FItems.clear(); }

  // Range-for over the items themselves (not the owning pointers).
  template <class Ptr, class Ref>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<Ref>*;
    using reference = Ref;
    Iter() = default;
    explicit Iter(Ptr p) : FPos(p) {}
    Ref operator*() const { return **FPos; }
    pointer operator->() const { return FPos->get(); }
    Iter& operator++() { ++FPos; return *this; }
    Iter operator++(int) { Iter old = *this; ++FPos; return old; }
    friend bool operator==(const Iter&, const Iter&) = default;

   private:
    Ptr FPos{};
  };
  using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator, T&>;
  using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T&>;
  iterator begin() { return iterator(FItems.begin()); }
  iterator end() { return iterator(FItems.end()); }
  const_iterator begin() const { return const_iterator(FItems.begin()); }
  const_iterator end() const { return const_iterator(FItems.end()); }

 private:
  std::size_t Checked(int i) const {
    if (i < 0 || i >= Count())
      throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return static_cast<std::size_t>(i);
  }

  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace velmora
