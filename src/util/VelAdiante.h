// Results computed ahead, on a thread of their own, for a caller that walks
// them in order: the thread makes f(0), f(1), ... f(n - 1) in turn, and the
// caller takes each one once it is made. The caller never waits: a result
// not made yet is nullopt, and the caller makes that one itself.
//
// f runs on the other thread: it may only read what nobody changes while
// the object lives. When f throws, the thread stops there; the caller, who
// makes the rest itself, meets the same failure on its own thread.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

template <class T>
class TAdiante {
 public:
  TAdiante(int n, std::function<T(int)> f)
      : resultados_(static_cast<std::size_t>(n > 0 ? n : 0)), f_(std::move(f)), thread_([this] { Fazer(); }) {}
  ~TAdiante() {
    parar_.store(true, std::memory_order_relaxed);
    thread_.join();
  }
  TAdiante(const TAdiante&) = delete;
  TAdiante& operator=(const TAdiante&) = delete;

  // The result for i, moved out, when the thread has made it.
  std::optional<T> Tomar(int i) {
    if (i < 0 || i >= feitos_.load(std::memory_order_acquire)) return std::nullopt;
    return std::move(resultados_[static_cast<std::size_t>(i)]);
  }

 private:
  void Fazer() {
    const int n = static_cast<int>(resultados_.size());
    try {
      for (int i = 0; i < n && !parar_.load(std::memory_order_relaxed); ++i) {
        resultados_[static_cast<std::size_t>(i)] = f_(i);
        feitos_.store(i + 1, std::memory_order_release);
      }
    } catch (...) {
    }
  }

  std::vector<T> resultados_;  // [i] belongs to the thread until feitos_ passes i
  std::function<T(int)> f_;
  std::atomic<int> feitos_{0};
  std::atomic<bool> parar_{false};
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace velmora
