// Results made ahead on another thread: each one handed over once made, in
// order, and a failure that stops the thread without taking the caller down.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "util/VelAdiante.h"

namespace velmora {
namespace {

// Waits until the thread has made result i.
template <class T>
T Esperar(TAdiante<T>& adiante, int i) {
  for (;;) {
    if (std::optional<T> r = adiante.Tomar(i)) return std::move(*r);
    std::this_thread::yield();
  }
}

TEST(Adiante, HandsOverEveryResultOnceMade) {
  constexpr int n = 2000;
  TAdiante<std::string> adiante(n, [](int i) { return std::to_string(i) + ":" + std::to_string(i * 7); });
  EXPECT_FALSE(adiante.Tomar(-1));
  EXPECT_FALSE(adiante.Tomar(n));
  for (int i = 0; i < n; ++i) ASSERT_EQ(Esperar(adiante, i), std::to_string(i) + ":" + std::to_string(i * 7));
}

TEST(Adiante, AFailureStopsTheThreadAndLeavesTheRestToTheCaller) {
  std::atomic<int> maior{-1};
  {
    TAdiante<int> adiante(100, [&maior](int i) {
      maior = std::max(maior.load(), i);
      if (i == 5) throw std::runtime_error("falha no item 5");
      return i * 2;
    });
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Esperar(adiante, i), i * 2);
    // Item 5 failed or is being made: neither it nor any later one is ever handed over.
    EXPECT_FALSE(adiante.Tomar(5));
    EXPECT_FALSE(adiante.Tomar(6));
  }
  EXPECT_LE(maior.load(), 5);
}

// Leaving before the thread is done stops it: no wait for the rest.
TEST(Adiante, LeavingEarlyStopsTheThread) {
  std::atomic<int> feitos{0};
  {
    TAdiante<int> adiante(1'000'000, [&feitos](int i) {
      ++feitos;
      std::this_thread::yield();
      return i;
    });
    EXPECT_EQ(Esperar(adiante, 0), 0);
  }
  EXPECT_LT(feitos.load(), 1'000'000);
}

}  // namespace
}  // namespace velmora
