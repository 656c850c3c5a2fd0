#pragma once

#include <cassert>
#include <utility>

namespace engine {

/// Owning smart pointer for Ref-counted objects: retains on copy, releases on
/// destruction. Used inside the engine for held references.
///
/// A pointer given to the constructor is retained, which suits objects from a
/// `create()` (autoreleased) or held elsewhere. An object fresh from `new`
/// still carries its creator's reference: it goes in through `adopt` (or
/// `makeRef`), which takes that reference over instead of adding one, so
/// nothing leaks. Handing a fresh object to the constructor is caught by an
/// assertion in debug builds.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : _object(object) {  // NOLINT: implicit by design
        if (_object) {
            assert(!_object->isFresh() && "a fresh object goes in through RefPtr::adopt");
            _object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ~RefPtr() { reset(); }

    /// The only owner of `fresh`, an object just made with `new` and not
    /// autoreleased: its creator's reference becomes this pointer's.
    static RefPtr adopt(T* fresh) {
        RefPtr held;
        if (fresh) {
            assert(fresh->isFresh() && "only an object fresh from new can be adopted");
            fresh->handOverCreatorReference();
            held._object = fresh;
        }
        return held;
    }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr copy(other);
        std::swap(_object, copy._object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr moved(std::move(other));
        std::swap(_object, moved._object);
        return *this;
    }
    RefPtr& operator=(T* object) { return *this = RefPtr(object); }

    void reset() {
        if (_object)
            std::exchange(_object, nullptr)->release();
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const RefPtr& other) const { return _object == other._object; }
    bool operator==(const T* other) const { return _object == other; }

private:
    T* _object = nullptr;
};

/// A new T made from `args`, owned by the returned pointer alone.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace engine
