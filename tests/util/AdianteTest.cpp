// Results made ahead on another thread for a caller that walks them in
// order: each made once, by the thread or by the caller; a result the thread
// is making is waited for; a failure stops the thread without taking the
// caller down.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "util/VelAdiante.h"

namespace velmora {
namespace {

void EsperarPor(const std::atomic<bool>& sinal) {
  while (!sinal.load()) std::this_thread::yield();
}

std::string Valor(int i) { return std::to_string(i) + ":" + std::to_string(i * 7); }

TEST(Adiante, EveryResultIsMadeOnceByOneSide) {
  constexpr int n = 3000;
  auto vezes = std::make_unique<std::atomic<int>[]>(n);
  std::atomic<bool> comecou{false};
  int daThread = 0;
  {
    TAdiante<std::string> adiante(n, [&](int i) {
      ++vezes[i];
      comecou = true;
      return Valor(i);
    });
    EsperarPor(comecou);
    EXPECT_FALSE(adiante.Tomar(-1));
    EXPECT_FALSE(adiante.Tomar(n));
    for (int i = 0; i < n; ++i) {
      std::string v;
      if (std::optional<std::string> r = adiante.Tomar(i)) {
        v = std::move(*r);
        ++daThread;
      } else {
        ++vezes[i];
        v = Valor(i);
      }
      ASSERT_EQ(v, Valor(i));
      if (i % 3 == 0) std::this_thread::yield();  // the thread gets ahead now and then
    }
  }
  for (int i = 0; i < n; ++i) ASSERT_EQ(vezes[i].load(), 1) << i;
  EXPECT_GE(daThread, 1);  // item 0 at least: the thread had started on it
}

TEST(Adiante, AFailureStopsTheThreadAndLeavesTheRestToTheCaller) {
  std::atomic<int> maior{-1};
  std::atomic<bool> chegouAoCinco{false};
  {
    TAdiante<int> adiante(100, [&](int i) {
      maior = std::max(maior.load(), i);
      if (i == 5) {
        chegouAoCinco = true;
        throw std::runtime_error("falha no item 5");
      }
      return i * 2;
    });
    EsperarPor(chegouAoCinco);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(adiante.Tomar(i), i * 2);
    // The failed item and every later one are the caller's.
    EXPECT_FALSE(adiante.Tomar(5));
    EXPECT_FALSE(adiante.Tomar(6));
  }
  EXPECT_EQ(maior.load(), 5);
}

// Leaving before the thread is done stops it: no wait for the rest.
TEST(Adiante, LeavingEarlyStopsTheThread) {
  std::atomic<int> feitos{0};
  std::atomic<bool> comecou{false};
  {
    TAdiante<int> adiante(1'000'000, [&](int i) {
      ++feitos;
      comecou = true;
      std::this_thread::yield();
      return i;
    });
    EsperarPor(comecou);
  }
  EXPECT_LT(feitos.load(), 1'000'000);
}

}  // namespace
}  // namespace velmora
