#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/coll_helper.h"
#include "core/collection.h"

namespace
{
    // The current count of an object, read without changing it.
    int32_t count_of(core::ibase* _object)
    {
        _object->add_ref();
        return _object->release();
    }

    core::icollection* new_root()
    {
        return new core::collection();
    }

    struct header_entry
    {
        int64_t id;
        int64_t prev;
        int64_t time;
    };
} // namespace

TEST(Collection, EmptyAndByteWiseOrder)
{
    auto root = new_root();
    EXPECT_EQ(root->count(), 0);
    EXPECT_TRUE(root->empty());
    EXPECT_EQ(root->next(), nullptr);
    EXPECT_EQ(root->first(), nullptr);
    EXPECT_EQ(root->next(), nullptr);
    EXPECT_EQ(root->get_value("missing"), nullptr);

    core::coll_helper coll(root, true);
    const char* names[] = {"b", "\xC3\xA9", "a", "Z", "ab", ""};
    for (const char* name : names)
        coll.set_value_as_string(name, name);

    std::vector<std::string> seen;
    for (auto v = root->first(); v; v = root->next())
        seen.push_back(v->get_as_string());
    // Bytes compare unsigned, so the UTF-8 lead byte 0xC3 sorts after ASCII.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Z", "a", "ab", "b", "\xC3\xA9"}));
    EXPECT_EQ(root->next(), nullptr);
    EXPECT_EQ(coll.count(), 6);
    EXPECT_TRUE(coll.is_value_exist(""));

    // Names are any bytes, with no terminator needed.
    const std::string with_zero("k\0x", 3);
    coll.set_value_as_int(with_zero, 1);
    coll.set_value_as_int(std::string_view("k"), 2);
    EXPECT_EQ(coll.get_value_as_int(with_zero), 1);
    EXPECT_EQ(coll.get_value_as_int("k"), 2);
}

TEST(Collection, ReplacingANameReleasesTheOldValue)
{
    auto root = new_root();
    auto first = root->create_value();
    first->set_as_int(1);
    first->add_ref(); // kept by the test
    root->set_value("k", first);
    first->release(); // the creator's reference

    auto second = root->create_value();
    second->set_as_int(2);
    root->set_value("k", second);
    second->release();

    EXPECT_EQ(root->count(), 1);
    EXPECT_EQ(root->get_value("k")->get_as_int(), 2);
    EXPECT_EQ(first->release(), 0); // the collection no longer held it
    root->release();
}

TEST(CollectionValue, WrongTypeReadsGiveNeutralValues)
{
    auto root = new_root();
    int target = 0;
    auto sub = root->create_collection();
    auto stream = root->create_stream();
    auto array = root->create_array();
    auto headers = root->create_hheaders_list();

    struct setter
    {
        const char* kind;
        std::function<void(core::ivalue*)> set;
    };
    const setter setters[] = {
        {"none", [](core::ivalue*) {}},
        {"int32", [](core::ivalue* v) { v->set_as_int(5); }},
        {"int64", [](core::ivalue* v) { v->set_as_int64(5); }},
        {"double", [](core::ivalue* v) { v->set_as_double(5.5); }},
        {"string", [](core::ivalue* v) { v->set_as_string(std::string("5")); }},
        {"bool", [](core::ivalue* v) { v->set_as_bool(true); }},
        {"collection", [&](core::ivalue* v) { v->set_as_collection(sub); }},
        {"stream", [&](core::ivalue* v) { v->set_as_stream(stream); }},
        {"array", [&](core::ivalue* v) { v->set_as_array(array); }},
        {"hheaders", [&](core::ivalue* v) { v->set_as_hheaders(headers); }},
        {"pointer", [&](core::ivalue* v) { v->set_as_pointer(&target); }},
        {"uint32", [](core::ivalue* v) { v->set_as_uint32(0xFFFFFFFFu); }},
    };

    for (const auto& s : setters)
    {
        const std::string kind = s.kind;
        auto v = root->create_value();
        s.set(v);
        EXPECT_EQ(v->get_as_int(), kind == "int32" ? 5 : 0) << kind;
        EXPECT_EQ(v->get_as_int64(), kind == "int64" ? 5 : 0) << kind;
        EXPECT_EQ(v->get_as_double(), kind == "double" ? 5.5 : 0.0) << kind;
        ASSERT_NE(v->get_as_string(), nullptr) << kind;
        EXPECT_STREQ(v->get_as_string(), kind == "string" ? "5" : "") << kind;
        EXPECT_EQ(v->get_as_qstring(), kind == "string" ? QStringLiteral("5") : QString()) << kind;
        EXPECT_EQ(v->get_as_bool(), kind == "bool") << kind;
        EXPECT_EQ(v->get_as_collection(), kind == "collection" ? sub : nullptr) << kind;
        EXPECT_EQ(v->get_as_stream(), kind == "stream" ? stream : nullptr) << kind;
        EXPECT_EQ(v->get_as_array(), kind == "array" ? array : nullptr) << kind;
        EXPECT_EQ(v->get_as_hheaders(), kind == "hheaders" ? headers : nullptr) << kind;
        // the 32-bit word shares the pointer kind: each reads the other
        const void* word_pointer = reinterpret_cast<void*>(uintptr_t(0xFFFFFFFFu));
        EXPECT_EQ(v->get_as_pointer(), kind == "pointer" ? &target : (kind == "uint32" ? word_pointer : nullptr)) << kind;
        EXPECT_EQ(v->get_as_uint32(), kind == "uint32" ? 0xFFFFFFFFu : (kind == "pointer" ? uint32_t(uintptr_t(&target)) : 0u)) << kind;
        v->release();
    }

    // Every container value let its reference go again.
    EXPECT_EQ(sub->release(), 0);
    EXPECT_EQ(stream->release(), 0);
    EXPECT_EQ(array->release(), 0);
    EXPECT_EQ(headers->release(), 0);
    root->release();
}

TEST(CollectionValue, StringsAndTypeChanges)
{
    auto root = new_root();
    auto v = root->create_value();

    v->set_as_string("ab\0cd", 5);
    EXPECT_STREQ(v->get_as_string(), "ab");
    EXPECT_EQ(v->get_as_qstring(), QStringLiteral("ab"));

    v->set_as_string(std::string("Grüße"));
    EXPECT_EQ(v->get_as_qstring(), QStringLiteral("Grüße"));
    // Set from its own content.
    v->set_as_string(v->get_as_string(), std::strlen(v->get_as_string()));
    EXPECT_STREQ(v->get_as_string(), "Grüße");

    auto sub = root->create_collection();
    v->set_as_collection(sub);
    EXPECT_EQ(count_of(sub), 2);
    v->set_as_collection(sub); // the same container again
    EXPECT_EQ(count_of(sub), 2);
    v->set_as_int64(-7);
    EXPECT_EQ(count_of(sub), 1);
    EXPECT_EQ(v->get_as_int(), 0);
    EXPECT_EQ(v->get_as_int64(), -7);

    v->set_as_collection(nullptr);
    EXPECT_EQ(v->get_as_collection(), nullptr);

    EXPECT_EQ(sub->release(), 0);
    EXPECT_EQ(v->release(), 0);
    root->release();
}

TEST(CollStream, ReadWriteReset)
{
    auto root = new_root();
    auto s = root->create_stream();
    EXPECT_TRUE(s->empty());
    EXPECT_EQ(s->read(0), nullptr);

    const uint8_t five[] = {1, 2, 3, 4, 5};
    s->write(five, 5);
    EXPECT_EQ(s->read(6), nullptr);
    EXPECT_EQ(s->size(), 5u);
    const uint8_t* p = s->read(5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, five, 5), 0);
    EXPECT_EQ(s->size(), 0u);
    EXPECT_TRUE(s->empty());

    s->reset();
    s->write(reinterpret_cast<const uint8_t*>("abc"), 3);
    s->reset();
    s->write(reinterpret_cast<const uint8_t*>("x"), 1);
    EXPECT_EQ(s->size(), 1u);
    EXPECT_EQ(*s->read(1), 'x');

    // What is left of a standard stream is appended.
    std::string big(100000, 'q');
    big += "end";
    std::istringstream in("skip" + big);
    char skipped[4];
    in.read(skipped, 4);
    s->write(in);
    EXPECT_EQ(s->size(), big.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s->read(s->size())), big.size()), big);

    s->release();
    root->release();
}

TEST(CollArray, PushGetAndRelease)
{
    auto root = new_root();
    auto array = root->create_array();
    EXPECT_TRUE(array->empty());
    array->reserve(3);
    EXPECT_EQ(array->size(), 0);

    auto kept = root->create_value();
    kept->set_as_int(0);
    array->push_back(kept);
    for (int i = 1; i < 3; ++i)
    {
        auto v = root->create_value();
        v->set_as_int(i);
        array->push_back(v);
        v->release();
    }
    EXPECT_EQ(array->size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(array->get_at(i)->get_as_int(), i);
    EXPECT_EQ(array->get_at(3), nullptr);
    EXPECT_EQ(array->get_at(-1), nullptr);

    EXPECT_EQ(array->release(), 0);
    EXPECT_EQ(kept->release(), 0);
    root->release();
}

TEST(HheadersList, KeepsOrderAndOwnsEntries)
{
    auto root = new_root();
    auto list = root->create_hheaders_list();
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(list->first(), nullptr);
    EXPECT_EQ(list->next(), nullptr);

    for (int64_t i = 0; i < 3; ++i)
        list->push_back(new header_entry{i, i - 1, 1000 + i});
    EXPECT_EQ(list->count(), 3);

    std::vector<int64_t> ids;
    for (auto e = list->first(); e; e = list->next())
        ids.push_back(static_cast<header_entry*>(e)->id);
    EXPECT_EQ(ids, (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(list->next(), nullptr);

    core::coll_helper coll(root, true);
    coll.set_value_as_hheaders("headers", list);
    list->release();
    auto stored = coll.get_value_as_hheaders("headers");
    ASSERT_EQ(stored, list);
    EXPECT_EQ(static_cast<header_entry*>(stored->first())->time, 1000);
}

// Releasing the root frees the whole tree; what something else still holds survives.
TEST(Collection, ReleasingTheRootFreesTheTree)
{
    auto root = new_root();
    core::coll_helper coll(root, false);

    auto child = root->create_collection();
    auto array = root->create_array();
    auto stream = root->create_stream();
    auto shared = root->create_value();
    shared->set_as_string(std::string("shared"));
    int not_owned = 42;

    {
        core::coll_helper c(child, false);
        c.set_value_as_array("items", array);
        c.set_value_as_stream("body", stream);
        for (int i = 0; i < 3; ++i)
        {
            auto item = root->create_collection();
            core::coll_helper it(item, true);
            it.set_value_as_int64("id", i);
            auto v = root->create_value();
            v->set_as_collection(item);
            array->push_back(v);
            v->release();
        }
        c.set_value_as_pointer("raw", &not_owned);
    }
    coll.set_value_as_collection("child", child);
    root->set_value("shared", shared);

    auto other = new_root();
    other->set_value("shared", shared);
    shared->release();

    // Each container is held by its creator and by its parent.
    EXPECT_EQ(count_of(child), 2);
    EXPECT_EQ(count_of(array), 2);
    EXPECT_EQ(count_of(stream), 2);
    EXPECT_EQ(count_of(shared), 2);
    EXPECT_EQ(static_cast<int>(coll.get_value_as_collection("child") == child), 1);

    root->release();
    EXPECT_EQ(count_of(child), 1);
    EXPECT_EQ(count_of(shared), 1);
    EXPECT_STREQ(other->get_value("shared")->get_as_string(), "shared");

    // The child's release takes the array, its items and the stream with it.
    array->add_ref();
    stream->add_ref();
    EXPECT_EQ(child->release(), 0);
    EXPECT_EQ(array->release(), 1);
    EXPECT_EQ(stream->release(), 1);
    EXPECT_EQ(array->release(), 0);
    EXPECT_EQ(stream->release(), 0);
    EXPECT_EQ(not_owned, 42);
    EXPECT_EQ(other->release(), 0);
}

TEST(CollHelper, TypedAccessAndOwnership)
{
    auto root = new_root();
    {
        core::coll_helper coll(root, true);
        coll.set_value_as_int("error", -3);
        coll.set_value_as_int64("msgid", 1LL << 40);
        coll.set_value_as_double("ratio", 0.25);
        coll.set_value_as_bool("has_valid_login", true);
        coll.set_value_as_string("contact", std::string("alice@example.org"));

        EXPECT_EQ(coll.get_value_as_int("error"), -3);
        EXPECT_EQ(coll.get_value_as_int64("msgid"), 1LL << 40);
        EXPECT_EQ(coll.get_value_as_double("ratio"), 0.25);
        EXPECT_TRUE(coll.get_value_as_bool("has_valid_login"));
        EXPECT_STREQ(coll.get_value_as_string("contact"), "alice@example.org");
        // The wrong kind and absent names read neutral.
        EXPECT_EQ(coll.get_value_as_int("msgid"), 0);
        EXPECT_STREQ(coll.get_value_as_string("error"), "");
        EXPECT_EQ(coll.get_value_as_int("none"), 0);
        EXPECT_EQ(coll.get_value_as_int64("none"), 0);
        EXPECT_EQ(coll.get_value_as_double("none"), 0.0);
        EXPECT_FALSE(coll.get_value_as_bool("none"));
        EXPECT_STREQ(coll.get_value_as_string("none"), "");
        EXPECT_EQ(coll.get_value_as_collection("none"), nullptr);
        EXPECT_EQ(coll.get_value_as_stream("none"), nullptr);
        EXPECT_EQ(coll.get_value_as_array("none"), nullptr);
        EXPECT_EQ(coll.get_value_as_hheaders("none"), nullptr);
        EXPECT_EQ(coll.get_value_as_pointer("none"), nullptr);
        EXPECT_FALSE(coll.is_value_exist("none"));
        EXPECT_EQ(coll.count(), 5);

        // The helper's setters leave the collection the only holder of each value.
        EXPECT_EQ(count_of(root->get_value("error")), 1);

        // Copies of an owning helper each release once.
        {
            core::coll_helper copy(coll);
            EXPECT_EQ(count_of(root), 2);
            core::coll_helper assigned(nullptr, false);
            assigned = copy;
            EXPECT_EQ(count_of(root), 3);
            assigned = assigned;
            EXPECT_EQ(count_of(root), 3);
        }
        EXPECT_EQ(count_of(root), 1);

        // A borrowed helper does not release.
        {
            core::coll_helper borrowed(root, false);
            core::coll_helper copy(borrowed);
        }
        EXPECT_EQ(count_of(root), 1);
    }

    core::coll_helper none(nullptr, true);
    none.set_value_as_int("x", 1);
    EXPECT_EQ(none.get_value_as_int("x"), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.count(), 0);
}
