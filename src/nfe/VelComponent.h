// Common base of the system's components: a name and the component that owns
// it. Lifetimes follow C++ ownership (an owner keeps its parts as members or
// unique_ptr); Owner() only records who that is, so parts can check it.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

class TVelComponent {
 public:
  explicit TVelComponent(TVelComponent* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TVelComponent() = default;
  TVelComponent(const TVelComponent&) = delete;
  TVelComponent& operator=(const TVelComponent&) = delete;

  TVelComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string_view AName) { FName = AName; }

 private:
  TVelComponent* FOwner;
  std::string FName;
};

}  // namespace velmora
