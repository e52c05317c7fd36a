#include "gui/utils/gui_coll_helper.h"

namespace Ui
{
    void gui_coll_helper::set_value_as_qstring(std::string_view _name, const QString& _value)
    {
        set_value_as_qstringview(_name, QStringView(_value));
    }

    void gui_coll_helper::set_value_as_qstringview(std::string_view _name, QStringView _value)
    {
        const QByteArray utf8 = _value.toUtf8();
        set_value_as_string(_name, std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    ifptr<core::ivalue> gui_coll_helper::create_qstring_value(QStringView _value)
    {
        if (!get())
            return ifptr<core::ivalue>(nullptr);
        auto value = get()->create_value();
        const QByteArray utf8 = _value.toUtf8();
        value->set_as_string(utf8.constData(), size_t(utf8.size()));
        return ifptr<core::ivalue>(value);
    }

    namespace coll_detail
    {
        ifptr<core::iarray> newStringArray(gui_coll_helper& _helper, int _count)
        {
            if (!_helper.get())
                return ifptr<core::iarray>(nullptr);
            auto array = _helper.get()->create_array();
            array->reserve(_count);
            return ifptr<core::iarray>(array);
        }
    } // namespace coll_detail

    QVector<QString> toContainerOfStrings(const core::iarray* _array, bool _trim)
    {
        QVector<QString> result;
        if (!_array)
            return result;
        result.reserve(_array->size());
        for (int32_t i = 0; i < _array->size(); ++i)
        {
            const auto value = _array->get_at(i);
            if (!value)
                continue;
            QString text = QString::fromUtf8(value->get_as_string());
            if (_trim)
                text = text.trimmed();
            if (!text.isEmpty())
                result.push_back(std::move(text));
        }
        return result;
    }

    QString qstringOf(const core::coll_helper& _c, std::string_view _key)
    {
        return QString::fromUtf8(_c.get_value_as_string(_key));
    }

    core::coll_helper collectionAt(const core::iarray* _array, int32_t _index)
    {
        const auto value = _array->get_at(_index);
        return core::coll_helper(value ? value->get_as_collection() : nullptr, false);
    }
} // namespace Ui
