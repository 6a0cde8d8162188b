// Results computed ahead, on a thread of their own, for a caller that walks
// them in order: the thread makes f(0), f(1), ... f(n - 1) in turn, and the
// caller takes each one it needs. A result is made once, by one side: one
// the thread has not started on is left to the caller, who makes it itself
// (and the thread skips it); one the thread is making is waited for.
//
// f runs on the other thread: it may only read what nobody changes while
// the object lives. When f throws, the thread stops there; the caller, who
// makes the rest itself, meets the same failure on its own thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

template <class T>
class TAdiante {
 public:
  TAdiante(int n, std::function<T(int)> f)
      : n_(n > 0 ? n : 0),
        resultados_(static_cast<std::size_t>(n_)),
        estados_(std::make_unique<std::atomic<unsigned char>[]>(static_cast<std::size_t>(n_))),
        f_(std::move(f)),
        thread_([this] { Fazer(); }) {}
  ~TAdiante() {
    parar_.store(true, std::memory_order_relaxed);
    thread_.join();
  }
  TAdiante(const TAdiante&) = delete;
  TAdiante& operator=(const TAdiante&) = delete;

  // The result for i, moved out, when the thread made it (waiting while it
  // makes it); nullopt when it is the caller's to make.
  std::optional<T> Tomar(int i) {
    if (i < 0 || i >= n_) return std::nullopt;
    std::atomic<unsigned char>& estado = estados_[static_cast<std::size_t>(i)];
    unsigned char e = LIVRE;
    if (estado.compare_exchange_strong(e, DO_CHAMADOR, std::memory_order_acquire)) return std::nullopt;
    while (e == FAZENDO) {
      estado.wait(FAZENDO, std::memory_order_acquire);
      e = estado.load(std::memory_order_acquire);
    }
    if (e != FEITO) return std::nullopt;  // the caller's already, or failed on the thread
    return std::move(resultados_[static_cast<std::size_t>(i)]);
  }

 private:
  enum : unsigned char { LIVRE, FAZENDO, FEITO, DO_CHAMADOR, FALHOU };

  void Fazer() {
    for (int i = 0; i < n_ && !parar_.load(std::memory_order_relaxed); ++i) {
      std::atomic<unsigned char>& estado = estados_[static_cast<std::size_t>(i)];
      unsigned char e = LIVRE;
      if (!estado.compare_exchange_strong(e, FAZENDO, std::memory_order_relaxed)) continue;
      unsigned char fim = FEITO;
      try {
        resultados_[static_cast<std::size_t>(i)] = f_(i);
      } catch (...) {
        fim = FALHOU;
      }
      estado.store(fim, std::memory_order_release);
      estado.notify_all();
      if (fim == FALHOU) return;
    }
  }

  const int n_;
  std::vector<T> resultados_;  // [i] is written by the thread only while its state is FAZENDO
  std::unique_ptr<std::atomic<unsigned char>[]> estados_;  // LIVRE until one side takes it
  std::function<T(int)> f_;
  std::atomic<bool> parar_{false};
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace velmora
