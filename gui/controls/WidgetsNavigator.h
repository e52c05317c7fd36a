#pragma once

#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include <QPointer>
#include <QStackedWidget>

namespace Ui
{
    // A stacked widget that remembers the order its pages were shown in; the root page is the
    // first page of the lowest level. Pages are held guarded: a deleted page is skipped.
    class WidgetsNavigator : public QStackedWidget
    {
        Q_OBJECT

    public:
        explicit WidgetsNavigator(QWidget* _parent = nullptr);
        ~WidgetsNavigator() override;

        int addWidget(QWidget* _widget);
        void insertWidget(int _level, QWidget* _widget);
        void removeWidget(QWidget* _widget);
        QWidget* rootWidget() const;
        int historySize() const { return int(history_.size()); }

    public Q_SLOTS:
        void push(QWidget* _widget);
        void pop();
        void poproot();

    private:
        std::deque<QPointer<QWidget>> history_;
        std::unordered_map<QWidget*, int> levelOf_;
        std::map<int, std::vector<QPointer<QWidget>>> levels_;
    };
} // namespace Ui
