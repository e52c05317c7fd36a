#pragma once

#include <set>
#include <string_view>
#include <vector>

#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>

#include "core/coll_helper.h"

namespace Ui
{
    // An owning or borrowing holder of one value or array of a collection.
    template <class T> class ifptr
    {
    public:
        ifptr(T* _ptr, bool _owner = true) : ptr_(_ptr), owner_(_owner) {}
        ifptr(const ifptr&) = delete;
        ifptr& operator=(const ifptr&) = delete;
        ifptr(ifptr&& _other) noexcept : ptr_(_other.ptr_), owner_(_other.owner_) { _other.ptr_ = nullptr; }
        ~ifptr()
        {
            if (owner_ && ptr_)
                ptr_->release();
        }
        T* get() const { return ptr_; }
        T* operator->() const { return ptr_; }

    private:
        T* ptr_;
        bool owner_;
    };

    // core::coll_helper with Qt text: every text crosses the boundary as UTF-8.
    class gui_coll_helper : public core::coll_helper
    {
    public:
        gui_coll_helper(core::icollection* _collection, bool _is_owner) : core::coll_helper(_collection, _is_owner) {}

        void set_value_as_qstring(std::string_view _name, const QString& _value);
        void set_value_as_qstringview(std::string_view _name, QStringView _value);
        // A string value not stored under any name, for arrays.
        ifptr<core::ivalue> create_qstring_value(QStringView _value);
    };

    namespace coll_detail
    {
        ifptr<core::iarray> newStringArray(gui_coll_helper& _helper, int _count);
    }

    // An array of string values in the container's order (a std::set: ascending).
    template <class Container> ifptr<core::iarray> toArrayOfStrings(const Container& _strings, gui_coll_helper& _helper)
    {
        auto array = coll_detail::newStringArray(_helper, int(_strings.size()));
        if (array.get())
        {
            for (const auto& s : _strings)
            {
                auto value = _helper.create_qstring_value(s);
                array->push_back(value.get());
            }
        }
        return array;
    }

    // The texts of an array of string values, decoded from UTF-8; empty texts (after trimming,
    // when asked) are left out.
    QVector<QString> toContainerOfStrings(const core::iarray* _array, bool _trim = false);
    // The string under the key as UTF-8 text; empty when missing.
    QString qstringOf(const core::coll_helper& _c, std::string_view _key);
    // The collection at the index of an array of collections; an empty helper where there is none.
    core::coll_helper collectionAt(const core::iarray* _array, int32_t _index);
} // namespace Ui
