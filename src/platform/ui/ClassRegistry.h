#pragma once
// A table of classes by name: a name and a factory. add() returns true so it
// can initialise a static registrar; a later add() of the same name replaces it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

template <typename Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  static bool add(const std::string& name, Factory factory) {
    table()[name] = std::move(factory);
    return true;
  }
  static bool has(const std::string& name) { return table().count(name) > 0; }
  // A new object of the named class, or nullptr when the name is unknown.
  static std::unique_ptr<Base> create(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& [name, factory] : table()) out.push_back(name);
    return out;
  }
  static void remove(const std::string& name) { table().erase(name); }

 private:
  static std::map<std::string, Factory>& table() {
    static std::map<std::string, Factory> t;
    return t;
  }
};

}  // namespace platform

// Registers Class under its own name in Registry, from a static initialiser.
#define PLATFORM_REGISTER_CLASS(Registry, Class)                                          \
  namespace {                                                                             \
  [[maybe_unused]] const bool registered_##Class =                                        \
      Registry::add(#Class, [] { return std::make_unique<Class>(); });                    \
  }
