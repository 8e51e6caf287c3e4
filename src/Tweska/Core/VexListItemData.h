// Tweska::Core::VexListItemData: one data item of a list view, of any type, compared by identity.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Tweska::Core {

// A shared handle to one data object shown by a list view. Two handles are
// equal when they name the same object: a handle made from a shared pointer
// names its pointee, a handle made from a plain value names a fresh copy of
// it. A handle made from a shared vector also lets rows walk its elements
// (grid rows do). An empty handle names nothing.
class VexListItemData {
public:
    VexListItemData() = default;

    // A handle to a value: shared pointers keep their object's identity,
    // anything else is copied into a new object; text literals become std::string.
    template <typename T> static VexListItemData From(T value) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<V, VexListItemData>) {
            return value;
        } else if constexpr (std::is_convertible_v<V, const char*>) {
            return From(std::string(value));
        } else if constexpr (IsSharedPtr<V>::value) {
            return Wrap(std::move(value));
        } else {
            return Wrap(std::make_shared<V>(std::move(value)));
        }
    }

    bool HasValue() const { return object_ != nullptr; }
    // The type of the object named (typeid(void) for an empty handle).
    const std::type_info& Type() const { return type_ ? *type_ : typeid(void); }
    // The object when it is exactly a T, else nullptr.
    template <typename T> T* Get() const {
        return (type_ && *type_ == typeid(T)) ? static_cast<T*>(object_.get()) : nullptr;
    }
    // The object as a shared pointer when it is exactly a T, else null.
    template <typename T> std::shared_ptr<T> GetShared() const {
        return Get<T>() ? std::static_pointer_cast<T>(object_) : nullptr;
    }
    // True when the object is a vector whose elements rows can walk.
    bool IsList() const { return elements_ != nullptr; }
    // The elements of a vector object as handles, in order; empty for other objects.
    std::vector<VexListItemData> Elements() const {
        return elements_ ? elements_(object_.get()) : std::vector<VexListItemData>{};
    }
    // The address of the object named; what identity compares.
    const void* Identity() const { return object_.get(); }

    friend bool operator==(const VexListItemData& a, const VexListItemData& b) {
        return a.object_ == b.object_;
    }

private:
    template <typename T> struct IsSharedPtr : std::false_type {};
    template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
    template <typename T> struct IsVector : std::false_type {};
    template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type {};

    template <typename T> static VexListItemData Wrap(std::shared_ptr<T> object) {
        VexListItemData data;
        if (!object)
            return data;
        using V = std::remove_cv_t<T>;
        data.type_ = &typeid(V);
        if constexpr (IsVector<V>::value) {
            data.elements_ = [](const void* p) {
                const auto& list = *static_cast<const V*>(p);
                std::vector<VexListItemData> out;
                out.reserve(list.size());
                for (const auto& element : list)
                    out.push_back(From(element));
                return out;
            };
        }
        data.object_ = std::const_pointer_cast<V>(std::shared_ptr<const V>(std::move(object)));
        return data;
    }

    std::shared_ptr<void> object_;
    const std::type_info* type_ = nullptr;
    std::vector<VexListItemData> (*elements_)(const void*) = nullptr;
};

} // namespace Tweska::Core
