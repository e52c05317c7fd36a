#pragma once

#include <map>
#include <string>
#include <vector>

#include "icollection.h"
#include "ref_counted.h"

namespace core
{
    class collection : public ref_counted<icollection>
    {
    public:
        collection();
        collection(const collection&) = delete;
        collection& operator=(const collection&) = delete;

        bool is_value_exist(std::string_view _name) const override;

        ivalue* create_value() override;
        icollection* create_collection() override;
        iarray* create_array() override;
        istream* create_stream() override;
        ihheaders_list* create_hheaders_list() override;

        void set_value(std::string_view _name, ivalue* _value) override;
        ivalue* get_value(std::string_view _name) const override;

        ivalue* first() override;
        ivalue* next() override;

        int32_t count() const override;
        bool empty() const override;

        // The names in order; test tools that print a collection need them.
        std::vector<std::string> names() const;

    protected:
        ~collection() override;

    private:
        // std::string compares its bytes as unsigned char, a prefix first.
        using values_map = std::map<std::string, ivalue*, std::less<>>;

        values_map values_;
        values_map::iterator cursor_;
    };
} // namespace core
