#pragma once
#include <set>
#include <string>

namespace talvara::platform {
// Platform calls made to fail on purpose (--fault NAME), to exercise the failure paths.
class Faults {
public:
    static Faults& Get();
    void Add(const std::string& name) { names_.insert(name); }
    bool Has(const std::string& name) const { return names_.count(name) != 0; }

private:
    std::set<std::string> names_;
};
}  // namespace talvara::platform
