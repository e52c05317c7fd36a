#include "gui/utils/features.h"

#include <optional>
#include <set>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/remote_config.h"
#include "gui/url_config.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"
#include "libspellcheck/src/SpellCheckEngine.h"

namespace Utils
{
    namespace
    {
        namespace features_detail
        {
            using config::features;
            using config::urls;
            using config::values;

            // The build channel of this build.
            constexpr const char* buildChannel = "RELEASE";

            bool product(features _id)
            {
                return config::get().is_on(_id);
            }

            bool remote(const char* _key, bool _default)
            {
                return Logic::remoteConfigBool(_key, _default);
            }

            // Where the organisation's external configuration sets the feature, the remote value
            // can switch it on but never off.
            bool sticky(const char* _key, features _id)
            {
                const bool a = product(_id);
                const bool r = remote(_key, a);
                return config::is_feature_overridden(_id) ? (a || r) : r;
            }

            int apiVersion()
            {
                return core::get_api_version_info().effective_version();
            }

            std::optional<int64_t> productInt(values _id)
            {
                const auto v = config::get().value(_id);
                if (const auto i = std::get_if<int64_t>(&v))
                    return *i;
                return std::nullopt;
            }

            // A value the built-in configuration always holds as an integer: an override that
            // is not an integer is ignored.
            int64_t requiredInt(values _id)
            {
                if (const auto i = productInt(_id))
                    return *i;
                const auto builtIn = config::get().builtin_value(_id);
                const auto i = std::get_if<int64_t>(&builtIn);
                return i ? *i : 0;
            }

            QString productText(values _id)
            {
                return config::get().qstring_value(_id);
            }

            QString url(urls _id)
            {
                const auto u = config::get().url(_id);
                return QString::fromUtf8(u.data(), int(u.size()));
            }

            QString framedUrl(urls _id)
            {
                return QStringLiteral("https://") + url(_id) + QLatin1Char('/');
            }

            bool isLanguageRu()
            {
                static const bool ru = getTranslator()->getLang().toLower() == QLatin1String("ru");
                return ru;
            }

            bool openGlAvailable()
            {
                static const bool available = []
                {
                    QOpenGLContext context;
                    return context.create();
                }();
                return available;
            }

            QStringList splitNonEmpty(const QString& _text)
            {
                return _text.split(QLatin1Char(','), Qt::SkipEmptyParts);
            }
        } // namespace features_detail
    }     // namespace

    using namespace features_detail;

    bool isCalendarSelfAuthEnabled()
    {
        return product(features::calendar_self_auth);
    }
    bool isMailSelfAuthEnabled()
    {
        return product(features::mail_self_auth);
    }
    bool isCloudSelfAuthEnabled()
    {
        return product(features::cloud_self_auth);
    }
    bool isInfoChangeAllowed()
    {
        return product(features::info_change_allowed);
    }
    bool isAboutBasedOnShown()
    {
        return product(features::about_based_on);
    }
    bool isAboutExtraTitleShown()
    {
        return product(features::about_extra_title);
    }
    bool hasRegistryAbout()
    {
        return product(features::has_registry_about);
    }
    bool isAbortCallOnLockEnabled()
    {
        return product(features::abort_call_on_lock);
    }
    bool isComposeEmailFromProfileEnabled()
    {
        return product(features::compose_email_from_profile_enabled);
    }
    bool isCreateCalendarEventFromProfileEnabled()
    {
        return product(features::create_calendar_event_from_profile_enabled);
    }
    bool isContactUsViaBackend()
    {
        return product(features::contact_us_via_backend);
    }
    bool isDeleteAccountViaAdmin()
    {
        return product(features::delete_account_via_admin);
    }
    bool isMailClientRegistrationEnabled()
    {
        return product(features::enable_as_mail_client);
    }
    bool isForceUpdateEnabled()
    {
        return product(features::force_update_enabled);
    }
    bool isGlobalContactSearchAllowed()
    {
        return product(features::global_contact_search_allowed);
    }
    bool isGroupPolicyEnabled()
    {
        return product(features::group_policy_enabled);
    }
    bool isLivechatDeeplinkEnabled()
    {
        return product(features::livechat_deeplink_enabled);
    }
    bool isMessageCornerMenuEnabled()
    {
        return product(features::message_corner_menu);
    }
    bool isOAuth2LoginWithoutUserSn()
    {
        return product(features::login_by_oauth2_no_usersn);
    }
    bool isSaveToCloudEnabled()
    {
        return product(features::save_to_cloud_enabled);
    }
    bool isSharedFederationStickerpacksSupported()
    {
        return product(features::support_shared_federation_stickerpacks);
    }
    bool isGlentaEnabled()
    {
        return product(features::glenta_enabled);
    }
    bool isStickerSuggestsEnabled()
    {
        return product(features::sticker_suggests);
    }
    bool isUserAgreementFirst()
    {
        return product(features::user_agreement_first);
    }
    bool isCallStartConfirmationEnabled()
    {
        return !product(features::default_call_start_confirmation_disabled);
    }
    bool isCallRecordingEnabled()
    {
        return product(features::voip_call_recording_enabled);
    }
    bool isVoipChatsEnabled()
    {
        return product(features::voip_chats_enabled);
    }
    bool isVoipModerationEnabled()
    {
        return product(features::voip_moderation_enabled);
    }
    bool isNetworkQualityNotificationEnabled()
    {
        return product(features::voip_network_quality_notification_enabled);
    }
    bool isCallPreviewEnabled()
    {
        return product(features::voip_preview_enabled);
    }
    bool isWebinarModeEnabled()
    {
        return product(features::voip_webinar_mode_enabled);
    }
    bool isOtpLoginEnabled()
    {
        return product(features::otp_login);
    }
    bool isContactsTabNeeded()
    {
        return product(features::need_contacts_tab);
    }
    bool isMailTabNeeded()
    {
        return product(features::need_mail_tab);
    }
    bool isMentionDescriptionNeeded()
    {
        return product(features::need_mention_description);
    }

    bool isShowYourInvitesToGroupEnabled()
    {
        return remote("show_your_invites_to_group_enabled", product(features::show_your_invites_to_group_enabled));
    }
    bool isCallRoomInfoEnabled()
    {
        return remote("call_room_info_enabled", product(features::call_room_info_enabled));
    }
    bool isRemoveContactsAllowed()
    {
        return remote("cl_remove_contacts_allowed", product(features::remove_contact));
    }
    bool isExternalPhoneAttachmentEnabled()
    {
        return remote("external_phone_attachment", product(features::external_phone_attachment));
    }
    bool isFormattingInInputEnabled()
    {
        return remote("formatting_in_input", product(features::formatting_in_input));
    }
    bool isCustomStatusesEnabled()
    {
        return remote("custom_statuses_enabled", product(features::custom_statuses_enabled));
    }
    bool isDraftEnabled()
    {
        return remote("draft_enabled", product(features::draft_enabled));
    }
    bool isExpandedGalleryEnabled()
    {
        return remote("expanded_gallery_enabled", product(features::expanded_gallery));
    }
    bool isGroupInviteBlacklistEnabled()
    {
        return remote("group_invite_blacklist_enabled", product(features::group_invite_blacklist_enabled));
    }
    bool isInviteBySmsEnabled()
    {
        return remote("invite_by_sms", product(features::invite_by_sms));
    }
    // Asking the engine creates it: its worker starts loading the dictionaries.
    bool isSpellCheckEnabled()
    {
        return SpellChecking::SpellCheckEngine::instance()->isSupported() && remote("spell_check_enabled", product(features::spell_check));
    }
    bool isStatusesEnabled()
    {
        return remote("statuses_enabled", product(features::statuses_enabled));
    }
    bool isLongPathTooltipEnabled()
    {
        return remote("long_path_tooltip_enabled", product(features::long_path_tooltip_enabled));
    }
    bool isShowReactionsEnabled()
    {
        return remote("show_reactions", product(features::show_reactions));
    }
    bool isRemoveDeletedFromNotificationsEnabled()
    {
        return remote("remove_deleted_from_notifications", product(features::remove_deleted_from_notifications));
    }
    bool isSmsNotifySettingShown()
    {
        return remote("show_sms_notify_setting", product(features::show_sms_notify_setting));
    }
    bool isAttachPhoneNumberPopupShown()
    {
        return remote("show_attach_phone_number_popup", product(features::show_attach_phone_number_popup));
    }

    bool isAvatarChangeAllowed()
    {
        return sticky("avatar_change_allowed", features::avatar_change_allowed);
    }
    bool isContactsRenameAllowed()
    {
        return sticky("allow_contacts_rename", features::allow_contacts_rename);
    }
    bool isNameChangeAllowed()
    {
        return sticky("changeable_name", features::changeable_name);
    }
    bool isNotificationDataHidden()
    {
        return sticky("force-hide-notification-all-data", features::hiding_message_info_enabled);
    }
    bool isAntivirusCheckEnabled()
    {
        return sticky("antivirus_check_enabled", features::antivirus_check_enabled);
    }
    bool isAntivirusCheckProgressVisible()
    {
        return sticky("antivirus_check_enabled", features::antivirus_check_enabled) && product(features::antivirus_check_progress_visible);
    }
    bool isArchiveEnabled()
    {
        return sticky("archive-enabled", features::archive_enabled) && apiVersion() >= 112;
    }
    bool isDeleteAccountEnabled()
    {
        return sticky("delete_account_enabled", features::delete_account_enabled);
    }
    bool isDigitalAssistantSearchPositioning()
    {
        return sticky("digital_assistant_search_positioning", features::digital_assistant_search_positioning);
    }
    bool isPersonalMessagingPinsEnabled()
    {
        return sticky("personal-messaging-pins-enabled", features::personal_messaging_pins_enabled) && apiVersion() >= 125;
    }
    bool isFoldersEnabled()
    {
        return sticky("folders-enabled", features::folders_enabled) && apiVersion() >= 107;
    }
    bool isMuteCounterSplitEnabled()
    {
        return apiVersion() >= 106 && sticky("mute-counter-split", features::mute_counter_split);
    }
    bool isOAuth2LoginAllowed()
    {
        return sticky("login_by_oauth2_allowed", features::login_by_oauth2_allowed) && !Ui::getUrlConfig().getAuthUrl().isEmpty();
    }
    bool isPinChatsEnabled()
    {
        return sticky("pin-chats-enabled", features::pin_chats_enabled) && productInt(values::server_api_version).value_or(121) >= 121;
    }
    bool isPttRecognitionEnabled()
    {
        return sticky("ptt_recognition_enabled", features::ptt_recognition);
    }
    bool isReportMessagesEnabled()
    {
        return sticky("report_messages_enabled", features::report_messages_enabled);
    }
    bool isRestrictedFilesEnabled()
    {
        return sticky("restricted_files_enabled", features::restricted_files_enabled);
    }
    bool areAllFilesAllowed()
    {
        return !isRestrictedFilesEnabled();
    }
    bool isTaskCreationInChatEnabled()
    {
        return sticky("task_creation_in_chat_enabled", features::task_creation_in_chat_enabled);
    }
    bool isTemporaryChatMuteEnabled()
    {
        return sticky("temporary-chat-mute-enabled", features::temporary_mute);
    }
    bool isThreadsEnabled()
    {
        return sticky("threads_enabled", features::threads_enabled);
    }
    bool isChatThreadsEnabled()
    {
        return isThreadsEnabled() && apiVersion() >= 80;
    }
    bool isUserStateSubscribeEnabled()
    {
        return sticky("enable-user-state-subscribe", features::enable_user_state_subscribe);
    }
    bool isVcsWebinarEnabled()
    {
        return sticky("vcs_webinar_enabled", features::vcs_webinar_enabled);
    }
    // no Windows 7 here: every system this build runs on is newer
    bool isBlurBackgroundEnabled()
    {
        return sticky("voip_blur_background_enabled", features::voip_blur_background_enabled);
    }
    bool isLeadingLastName()
    {
        return sticky("leading_last_name", features::leading_last_name);
    }

    bool isNotificationTextHidden()
    {
        return isNotificationDataHidden() || sticky("force-hide-notification-text", features::hiding_message_text_enabled);
    }
    bool isCallLinksEnabled()
    {
        return sticky("vcs_call_by_link_enabled", features::vcs_call_by_link_enabled) ||
               sticky("call_link_v2_enabled", features::call_link_v2_enabled);
    }
    bool isPhoneAllowed()
    {
        return product(features::phone_allowed) && remote("phone_allowed", product(features::phone_allowed));
    }
    bool isServerSuggestsEnabled()
    {
        return product(features::sticker_suggests) && product(features::sticker_suggests_server) && remote("server_suggests_enabled", true);
    }
    bool isSmartreplySuggestsEnabled()
    {
        return product(features::smartreplies) &&
               remote("smartreply_suggests_feature_enabled", product(features::smartreply_suggests_feature_enabled));
    }
    bool isSmartreplySuggestsForQuotesEnabled()
    {
        return isSmartreplySuggestsEnabled() && remote("smartreply_suggests_for_quotes", product(features::smartreply_suggests_for_quotes));
    }
    bool isBetaUpdateAllowed()
    {
        return QLatin1String(buildChannel) != QLatin1String("ALPHA") && remote("beta_update", product(features::beta_update));
    }

    bool isScheduledMessagesEnabled()
    {
        const bool f = product(features::scheduled_messages_enabled);
        const QString text = Logic::remoteConfigJson("scheduled-messages", QString());
        const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
        const auto config = root.value(QLatin1String("config"));
        const auto options = config.toObject().value(QLatin1String("options"));
        const bool on = root.value(QLatin1String("enabled")) == QJsonValue(true) && config.isObject() && options.isArray() &&
                        !options.toArray().isEmpty();
        return (f || on) && apiVersion() >= 118;
    }

    bool isScheduledMessagesSyncEnabled()
    {
        return isScheduledMessagesEnabled() && apiVersion() >= 122;
    }
    bool isKeycloakOAuth()
    {
        return productText(values::oauth_type) == QLatin1String("keycloak");
    }
    bool isAnimatedStickersInChatAllowed()
    {
        return !remote("animated_stickers_in_chat_disabled", false) && openGlAvailable();
    }
    bool isAnimatedStickersInPickerAllowed()
    {
        return !remote("animated_stickers_in_picker_disabled", false) && openGlAvailable();
    }

    bool isIvrLoginEnabled()
    {
        return remote("ivr_login_enabled", false);
    }
    bool isBackgroundPttPlayEnabled()
    {
        return remote("background_ptt_play_enabled", true);
    }
    bool isProfileNicknameAllowed()
    {
        return remote("profile_nickname_allowed", true);
    }
    bool isSeptemberThirdAllowed()
    {
        return remote("september_third_allowed", false);
    }
    bool isLastseenTooltipEnabled()
    {
        return remote("enable_tooltip_lastseen", true);
    }
    bool isWebpScreenshotEnabled()
    {
        return remote("webp_screenshot_enabled", false);
    }
    bool isOpenFileOnClickEnabled()
    {
        return remote("open_file_on_click", true);
    }
    bool isPollsEnabled()
    {
        return remote("polls_enabled", true);
    }
    bool useAppleEmoji()
    {
        return remote("use_apple_emoji", true);
    }

    bool isAttachPhoneNumberPopupCloseButtonShown()
    {
        static const bool def = !(product(features::attach_phone_number_popup_modal) && isLanguageRu());
        return remote("attach_phone_number_popup_close_btn", def);
    }

    int getIvrResendCountToShow()
    {
        return Logic::remoteConfigInt("ivr_resend_count_to_show", 2);
    }
    int getAsyncResponseTimeout()
    {
        return Logic::remoteConfigInt("async_response_timeout", 20);
    }
    int getFsIdLength()
    {
        return Logic::remoteConfigInt("fs_id_length", 33);
    }
    int getSmsResultWaitingTime()
    {
        return Logic::remoteConfigInt("sms_result_waiting_time", 60);
    }
    int64_t getServerSuggestsGracefulTime()
    {
        return Logic::remoteConfigInt("server_suggests_graceful_time", 501);
    }
    int getSuggestsMaxAllowedChars()
    {
        return Logic::remoteConfigInt("suggests_max_allowed_chars", 50);
    }
    int getSuggestsMaxAllowedWords()
    {
        return Logic::remoteConfigInt("suggests_max_allowed_words", 10);
    }
    int getServerSuggestsMaxAllowedChars()
    {
        return Logic::remoteConfigInt("server_suggests_max_allowed_chars", 50);
    }
    int getServerSuggestsMaxAllowedWords()
    {
        return Logic::remoteConfigInt("server_suggests_max_allowed_words", 5);
    }
    int getMaximumUndoSize()
    {
        return Logic::remoteConfigInt("maximum_undo_size", 20);
    }
    int getSpellCheckMaxSuggestCount()
    {
        return Logic::remoteConfigInt("spell_check_max_suggest_count", 3);
    }
    int64_t getUserStateSubscriptionRenewInterval()
    {
        return Logic::remoteConfigInt("subscr_renew_interval_user_state", 300);
    }

    int getAttachPhoneNumberPopupShowTimeout()
    {
        static const int def = (product(features::attach_phone_number_popup_modal) && isLanguageRu()) ? 0 : 86400;
        return Logic::remoteConfigInt("attach_phone_number_popup_show_timeout", def);
    }

    int64_t getWebpMaxFileSizeToConvert()
    {
        return Logic::remoteConfigInt64("webp_max_file_size_to_convert", 1572864);
    }
    int64_t getCustomFoldersLimit()
    {
        return Logic::remoteConfigInt64("custom-folders-limit", requiredInt(values::custom_folders_limit));
    }
    int64_t getDraftTimeout()
    {
        return Logic::remoteConfigInt64("draft_timeout", productInt(values::draft_timeout).value_or(5));
    }

    int getVoipBigConferenceBoundary()
    {
        static const int64_t def = productInt(values::voip_big_conference_boundary).value_or(5);
        return int(Logic::remoteConfigInt64("voip_big_conference_boundary", def));
    }

    int64_t getVoipCallUserLimit()
    {
        static const int64_t def = productInt(values::voip_call_user_limit).value_or(30);
        return Logic::remoteConfigInt64("voip_call_user_limit", def);
    }

    int getVoipVideoUserLimit()
    {
        static const int64_t def = productInt(values::voip_video_user_limit).value_or(5);
        return int(Logic::remoteConfigInt64("voip_video_user_limit", def));
    }

    int64_t getLastseenSubscriptionLifetime()
    {
        return Logic::remoteConfigInt64("lastseen_subscription_lifetime_sec", requiredInt(values::lastseen_subscription_lifetime_sec));
    }
    int64_t getMiniAppStorageKeyMaxSize()
    {
        return Logic::remoteConfigInt64("miniapp_storage_key_max_size", requiredInt(values::miniapp_storage_key_max_size));
    }
    int64_t getMiniAppStorageValueMaxSize()
    {
        return Logic::remoteConfigInt64("miniapp_storage_value_max_size", requiredInt(values::miniapp_storage_value_max_size));
    }
    int64_t getSmartreplySuggestsClickHideTimeout()
    {
        return Logic::remoteConfigInt64("smartreply_suggests_click_hide_timeout",
                                        productInt(values::smartreply_suggests_click_hide_timeout).value_or(150));
    }
    int64_t getSmartreplySuggestsMsgidCacheSize()
    {
        return Logic::remoteConfigInt64("smartreply_suggests_msgid_cache_size",
                                        productInt(values::smartreply_suggests_msgid_cache_size).value_or(1));
    }
    int64_t getTemporaryChatMuteMaxDuration()
    {
        return Logic::remoteConfigInt64("temporary-chat-mute-max-duration", requiredInt(values::temporary_mute_max_duration));
    }
    int64_t getBaseRetryInterval()
    {
        return Logic::remoteConfigInt64("base_retry_interval_sec", productInt(values::base_retry_interval_sec).value_or(1));
    }
    int64_t getFoldersRefreshTimeout()
    {
        return productInt(values::folders_refresh_timeout_secs).value_or(0);
    }

    QString getAttachPhoneUrl()
    {
        static const QString def = framedUrl(urls::attach_phone_url);
        return Logic::remoteConfigString("attach_phone_url", def);
    }

    QString getDataVisibilityLink()
    {
        static const QString def = framedUrl(urls::data_visibility);
        return Logic::remoteConfigString("data_visibility_link", def);
    }

    QString getPasswordRecoveryLink()
    {
        static const QString def = framedUrl(urls::password_recovery);
        return Logic::remoteConfigString("password_recovery_link", def);
    }

    QString getVcsRoomUrl()
    {
        static const QString def = url(urls::vcs_room);
        return Logic::remoteConfigString("vcs_room", def);
    }

    QString getDeleteAccountUrl(const QString& _login)
    {
        if (!isDeleteAccountEnabled())
            return QString();
        static const QString byPhone = url(urls::delete_account_url);
        static const QString byEmail = url(urls::delete_account_url_email);
        if (isDigitsOnly(_login))
            return Logic::remoteConfigString("delete_account_url", byPhone);
        return Logic::remoteConfigString("delete_account_url_email", byEmail);
    }

    // No built-in pictures ship with this build: without a remote id the favourites chat shows
    // its ordinary avatar.
    QString getFavoritesImageIdEnglish()
    {
        return Logic::remoteConfigString("favorites_image_english", QString());
    }
    QString getFavoritesImageIdRussian()
    {
        return Logic::remoteConfigString("favorites_image_russian", QString());
    }

    QStringList getAdditionalThemes()
    {
        const QString builtIn = productText(values::additional_theme);
        if (!builtIn.isEmpty())
            return builtIn.split(QLatin1Char(','), Qt::KeepEmptyParts);
        return splitNonEmpty(Logic::remoteConfigString("additional_theme", QString()));
    }

    QStringList getDisabledBotCommands()
    {
        QStringList result = splitNonEmpty(productText(values::bots_commands_disabled));
        result += splitNonEmpty(Logic::remoteConfigString("bots_commands_disabled", QString()));
        result.removeDuplicates();
        return result;
    }

    std::string getCustomMiniApps()
    {
        return std::string(config::get().string_value(values::custom_miniapps));
    }
    std::string getServiceAppsConfig()
    {
        return std::string(config::get().string_value(values::service_apps_config));
    }

    QString getDigitalAssistantBotAimId()
    {
        const QString builtIn = productText(values::digital_assistant_bot_aimid);
        return builtIn.isEmpty() ? Logic::remoteConfigString("digital_assistant_bot_aimid", QString()) : builtIn;
    }

    QString getDigitalAssistantAimId()
    {
        return getDigitalAssistantBotAimId();
    }

    QString getDefaultProfileDomain()
    {
        const QString def = product(features::external_url_config) ? Ui::getUrlConfig().getUrlProfile() : url(urls::profile);
        return Logic::remoteConfigString("profile_domain", def);
    }

    QString getHollisProfileDomain()
    {
        const QString def = product(features::external_url_config) ? Ui::getUrlConfig().getUrlProfile() : url(urls::profile_hollis);
        return Logic::remoteConfigString("profile_domain_hollis", def);
    }

    QStringList getProfileDomains()
    {
        QStringList result = Ui::getUrlConfig().getProfileDomains();
        for (const char* key : {"profile_domain", "profile_domain_hollis"})
        {
            const QString domain = Logic::remoteConfigString(key, QString());
            if (!domain.isEmpty())
                result.append(domain);
        }
        return result;
    }

    std::string getReactionsInitialSetJson()
    {
        return Logic::remoteConfigStdString("reactions_initial_set_json", std::string());
    }
    std::string getStatusesJson()
    {
        return Logic::remoteConfigStdString("statuses_json", std::string());
    }
    QString getDesktopLeftbarDisposition()
    {
        return Logic::remoteConfigJson("desktop-leftbar-disposition", productText(values::service_apps_order));
    }
    QString getProcessingOfPersonalDataUrl()
    {
        return url(urls::processing_of_personal_data);
    }
    QString getRestrictionUrl()
    {
        return url(urls::restriction);
    }
    QString getUpdatesSaasLandingUrl()
    {
        return url(urls::updates_saas_landing_url);
    }

    QString getStatusBannerEmojiCsv()
    {
        if (config::is_value_overridden(values::status_banner_emoji_csv))
            return productText(values::status_banner_emoji_csv);
        return Logic::remoteConfigString("status_banner_emoji_csv", productText(values::status_banner_emoji_csv));
    }

    QString getAttachPhoneNumberPopupText()
    {
        static const QString def = QCoreApplication::translate(
            "attach_phone_number",
            "For security reasons you need to confirm your phone number. This number will not appear on your profile.");
        return Logic::remoteConfigString("attach_phone_number_popup_text", def);
    }

    QString getAttachPhoneNumberPopupTitle()
    {
        static const QString def = QCoreApplication::translate("attach_phone_number", "Security alert");
        return Logic::remoteConfigString("attach_phone_number_popup_title", def);
    }

    QString getUpdateAppUrl()
    {
        return Logic::remoteConfigString("update_app_url", QString());
    }
} // namespace Utils
