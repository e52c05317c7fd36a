#pragma once

#include <memory>

#include <QLineEdit>
#include <QStackedWidget>

#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/passcode/LocalPINWidget.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/utils/UserActivity.h"

namespace passcode_testing
{
    // 100 ns units since 1970
    constexpr int64_t ticksPerMs = 10000;

    // A fresh passcode lock, a clock the test moves and a desktop idle time it sets.
    class PasscodeTest : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            resetLock();
            UserActivity::resetForTests();
            UserActivity::setClockForTests([this] { return clock_; });
            UserActivity::setIdleSourceForTests([this] { return std::optional<int64_t>(idleMs_); });
            Ui::MainWindow::resetFirstActivityReportForTests();
            Ui::MainWindow::setCallActiveCheckForTests({});
        }
        void TearDown() override
        {
            window_.reset();
            resetLock();
            UserActivity::setClockForTests({});
            UserActivity::setIdleSourceForTests({});
            Ui::MainWindow::setCallActiveCheckForTests({});
            SignInTest::TearDown();
        }

        static void resetLock()
        {
            auto lock = Ui::LocalPIN::instance();
            lock->setLocked(false);
            lock->setDeferredAction(nullptr);
            Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 0);
            lock->setEnabled(false);
        }

        Ui::MainWindow& window(bool _locked = false)
        {
            window_ = std::make_unique<Ui::MainWindow>(nullptr, true, _locked);
            flush();
            return *window_;
        }

        QString currentPageName() const
        {
            auto page = window_ ? window_->currentPage() : nullptr;
            return page ? page->property("automationName").toString() : QString();
        }

        QLineEdit* input(QWidget* _root, const char* _name) const { return edit(_root, _name); }

        // The core answers the last passcode check.
        void answerCheck(bool _result)
        {
            const auto entered = sent("localpin/entered");
            ASSERT_FALSE(entered.empty());
            deliver("localpin/checked", entered.back().seq, {{"result", _result}});
        }

        std::vector<bool> lockedStates() const
        {
            std::vector<bool> out;
            for (const auto& m : sent("localpin/state"))
                out.push_back(m.collection.value(QStringLiteral("locked")).toBool());
            return out;
        }

        int64_t clock_ = 1'700'000'000'000 * ticksPerMs;
        int64_t idleMs_ = 0;
        std::unique_ptr<Ui::MainWindow> window_;
    };
} // namespace passcode_testing
