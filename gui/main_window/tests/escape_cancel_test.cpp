#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include "gui/main_window/EscapeCancellable.h"

using Ui::EscapeCancelItem;

namespace
{
    // A small tree: each widget may close itself on Escape, and records that it did.
    struct Node
    {
        explicit Node(QStringList* _log, const QString& _name, bool _cancels = false, int _priority = 100)
            : object(std::make_unique<QObject>())
        {
            EscapeCancelItem::Callback cb;
            if (_cancels)
                cb = [_log, _name] { _log->push_back(_name); };
            item = std::make_shared<EscapeCancelItem>(object.get(), cb, _priority);
        }
        std::unique_ptr<QObject> object;
        std::shared_ptr<EscapeCancelItem> item;
    };
} // namespace

TEST(EscapeCancel, tree)
{
    enum class Case
    {
        Replace,
        LastAddedFirst,
        Grandchild,
        RootWithInactiveChild,
        Nothing,
        DestroyedFirstChild,
    };
    const struct
    {
        Case kind;
        bool active;
        QStringList cancelled;
    } cases[] = {
        {Case::Replace, true, {"b"}},
        {Case::LastAddedFirst, true, {"second"}},
        {Case::Grandchild, true, {"grandchild"}},
        {Case::RootWithInactiveChild, true, {"root"}},
        {Case::Nothing, false, {}},
        {Case::DestroyedFirstChild, true, {"live"}},
    };
    for (const auto& c : cases)
    {
        QStringList log;
        std::vector<std::unique_ptr<Node>> keep;
        auto node = [&](const char* _name, bool _cancels, int _priority = 100)
        {
            keep.push_back(std::make_unique<Node>(&log, QString::fromLatin1(_name), _cancels, _priority));
            return keep.back().get();
        };
        auto root = node("root", c.kind == Case::RootWithInactiveChild);
        switch (c.kind)
        {
        case Case::Replace:
        {
            auto child = node("a", true);
            root->item->addChild(child->item);
            // the same widget's new entry replaces the old one
            root->item->addChild(std::make_shared<EscapeCancelItem>(
                child->object.get(), [&log] { log.push_back("b"); }, 100));
            EXPECT_EQ(root->item->children().size(), 1u);
            break;
        }
        case Case::LastAddedFirst:
            root->item->addChild(node("first", true)->item);
            root->item->addChild(node("second", true)->item);
            root->item->addChild(node("later", true, 200)->item);
            break;
        case Case::Grandchild:
        {
            auto child = node("child", false);
            child->item->addChild(node("grandchild", true)->item);
            root->item->addChild(child->item);
            break;
        }
        case Case::RootWithInactiveChild:
            root->item->addChild(node("idle", false)->item);
            break;
        case Case::Nothing:
            root->item->addChild(node("idle", false)->item);
            break;
        case Case::DestroyedFirstChild:
        {
            root->item->addChild(node("live", true, 100)->item);
            auto doomed = node("doomed", true, 50);
            root->item->addChild(doomed->item);
            doomed->object.reset();
            break;
        }
        }
        EXPECT_EQ(root->item->isActive(), c.active) << int(c.kind);
        EXPECT_TRUE(root->item->cancel()) << "cancel always answers true";
        QCoreApplication::processEvents();
        EXPECT_EQ(log, c.cancelled) << int(c.kind);
    }
}

TEST(EscapeCancel, childrenWithoutContextAreNotAdded)
{
    auto root = std::make_shared<EscapeCancelItem>(nullptr);
    QObject o;
    root->addChild(std::make_shared<EscapeCancelItem>(nullptr, [] {}));
    root->addChild(nullptr);
    EXPECT_TRUE(root->children().empty());
    Ui::IEscapeCancellable owner(&o);
    QObject child;
    owner.addChild(std::make_shared<EscapeCancelItem>(&child, [] {}));
    owner.removeChild(nullptr);
    EXPECT_EQ(owner.escCancel()->children().size(), 1u);
    owner.removeChild(&child);
    EXPECT_TRUE(owner.escCancel()->children().empty());
}
