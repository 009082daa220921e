#pragma once
// A small reflected object graph shared by the member-access and data-path tests: records
// nested in records and lists, and components whose base and derived classes both declare a
// field of one name.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace kelmo::test {

struct Leaf {
    KELMO_RECORD(Leaf, "Tests.Leaf")
public:
    int _value = 0;
    std::vector<int> _numbers;
    static void Reflect(platform::TypeBuilder<Leaf>& t) {
        t.Field("_value", &Leaf::_value);
        t.Field("_numbers", &Leaf::_numbers);
    }
};

struct Branch {
    KELMO_RECORD(Branch, "Tests.Branch")
public:
    Leaf _leaf;
    std::vector<Leaf> _leaves;
    std::string _name = "branch";
    float _scale = 1.5f;
    float scaleTwice() const { return _scale * 2; }
    void SetScaleTwice(float v) { _scale = v / 2; }
    static void Reflect(platform::TypeBuilder<Branch>& t) {
        t.Field("_leaf", &Branch::_leaf);
        t.Field("_leaves", &Branch::_leaves);
        t.Field("_name", &Branch::_name);
        t.Field("_scale", &Branch::_scale);
        t.Property("_pScaleTwice", &Branch::scaleTwice, &Branch::SetScaleTwice);
    }
};

class BaseHolder : public platform::Component {
    KELMO_OBJECT(BaseHolder, platform::Component, "Tests.BaseHolder")
public:
    int _secret = 1;
    static void Reflect(platform::TypeBuilder<BaseHolder>& t) { t.Field("_secret", &BaseHolder::_secret); }
};

class DerivedHolder : public BaseHolder {
    KELMO_OBJECT(DerivedHolder, BaseHolder, "Tests.DerivedHolder")
public:
    std::int64_t _secret = 2;  // hidden by the base class's field of the same name
    int _twin = 3;
    int _count = 4;
    Branch _branch;
    platform::Ref<DerivedHolder> _next;
    float twin() const { return 9.5f; }
    Branch branchCopy() const { return _branch; }
    static void Reflect(platform::TypeBuilder<DerivedHolder>& t) {
        t.Field("_secret", &DerivedHolder::_secret);
        t.Field("_twin", &DerivedHolder::_twin);
        t.Property("_twin", &DerivedHolder::twin);
        t.Field("_count", &DerivedHolder::_count);
        t.Field("_branch", &DerivedHolder::_branch);
        t.Field("_next", &DerivedHolder::_next);
        t.Property("_pBranchCopy", &DerivedHolder::branchCopy);
    }
};

/// A branch with leaves 10 and 20, the first leaf holding the numbers 1, 2, 3.
inline Branch MakeBranch() {
    Branch branch;
    branch._leaf._value = 5;
    branch._leaf._numbers = {1, 2, 3};
    branch._leaves.resize(2);
    branch._leaves[0]._value = 10;
    branch._leaves[1]._value = 20;
    return branch;
}

}  // namespace kelmo::test
