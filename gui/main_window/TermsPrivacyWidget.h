#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;
class QVBoxLayout;
class QHBoxLayout;

namespace Ui
{
    class DialogButton;

    // A full page with a title, a text with links and one agree button, centred in a scroll
    // area; the pages built on it give the texts and what the button does.
    class TermsPrivacyWidgetBase : public QWidget
    {
        Q_OBJECT

    public:
        TermsPrivacyWidgetBase(const QString& _buttonText, bool _buttonEnabled, QWidget* _parent);

        // Builds the page; called once by the owner.
        void init();
        DialogButton* agreeButton() const { return agreeButton_; }

    protected Q_SLOTS:
        virtual void onAgreeClicked() {}
        void onAnchorClicked(const QUrl& _link);

    protected:
        virtual QMargins getButtonMargins() const;
        virtual int getButtonHeight() const;
        virtual int getButtonFontSize() const { return 18; }
        virtual void initContent() {}
        virtual void placeContent() {}
        virtual void initAgreeButton();
        virtual void onLinkClicked(const QString&) {}

        // One read-only text of the page; links go to onAnchorClicked when _links is set.
        QTextBrowser* createText(const QString& _text, int _minWidth, int _maxWidth, QWidget* _parent, const QString& _name, bool _links,
                                 const QFont& _font, Qt::Alignment _alignment = Qt::AlignCenter);
        void addSpacer(QVBoxLayout* _layout, int _height);
        void keyPressEvent(QKeyEvent* _event) override;

        QString pageName_ = QStringLiteral("BASE");
        QString buttonText_;
        bool buttonEnabled_;
        QWidget* contentWidget_ = nullptr;
        QVBoxLayout* contentLayout_ = nullptr;
        QWidget* bottomWidget_ = nullptr;
        QVBoxLayout* bottomLayout_ = nullptr;
        DialogButton* agreeButton_ = nullptr;
    };

    // The privacy-consent page: its button accepts the terms and, when asked to, reports the
    // acceptance to the core.
    class TermsPrivacyWidget : public TermsPrivacyWidgetBase
    {
        Q_OBJECT

    Q_SIGNALS:
        void agreementAccepted();

    public:
        struct Options
        {
            bool reportAcceptance_ = false;
            // unscaled minimum width of the title and the text
            int textWidth_ = 340;
        };

        TermsPrivacyWidget(const QString& _title, const QString& _text, const QString& _buttonText, const Options& _options,
                           QWidget* _parent = nullptr);

        // The default button text before translation, for owners that build the page text.
        static QString getButtonText();
        // The title and the consent text with the button text and the two links, as the owners show them.
        static QString consentTitle();
        static QString consentText();
        static const QString& getTermsUrl();
        static const QString& getPrivacyPolicyUrl();

    public Q_SLOTS:
        void reportAgreementAccepted();

    protected Q_SLOTS:
        void onAgreeClicked() override;

    protected:
        void initContent() override;
        void placeContent() override;
        void onLinkClicked(const QString& _link) override;

    private:
        Options options_;
        QString title_;
        QString text_;
        QTextBrowser* titleBrowser_ = nullptr;
        QWidget* textContainer_ = nullptr;
        QTextBrowser* textBrowser_ = nullptr;
    };
} // namespace Ui
