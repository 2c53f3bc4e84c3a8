#pragma once
// An object template: what an editor's saved object is. Instantiating one builds a fresh copy of the
// whole object tree by running its build step on a new root named after the template.
#include <functional>
#include <string>

namespace cf {

class Object;

struct Template {
  std::string name;
  // Whether instances start active (an editor's template saved active or inactive).
  bool active = true;
  std::function<void(Object& root)> build;
};

}  // namespace cf
