#pragma once

// Replies shaped like the platform's studio answers, and what the studio tests look at.

#include "models/member/studio.h"
#include "support/fake_server.h"
#include "support/test_app.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace studio_test {

using Json = nlohmann::ordered_json;

/// `base` with `extra`'s keys put over it.
inline Json with(Json base, const Json &extra)
{
    base.update(extra);
    return base;
}

inline Json room(const Json &extra = Json::object())
{
    return with(
        { { "id", 5 }, { "slug", "abstracts" }, { "title", "Writing a Strong Abstract" } }, extra);
}

inline Json video(const Json &extra = Json::object())
{
    return with({ { "id", 9 }, { "title", "Framing a question" } }, extra);
}

/// The choices the forms offer: two categories, a course in each and one in neither.
inline Json options()
{
    return { { "categories",
                 { { { "id", 1 }, { "name", "Data" } }, { { "id", 2 }, { "name", "Writing" } } } },
        { "courses",
            { { { "id", 10 }, { "title", "Python" }, { "learning_category_id", 1 } },
                { { "id", 20 }, { "title", "Thesis" }, { "learning_category_id", 2 } },
                { { "id", 30 }, { "title", "Open course" } } } },
        { "room_access",
            { { { "value", "public" }, { "label", "Everyone" } },
                { { "value", "private" }, { "label", "Invited only" } } } },
        { "video_visibility",
            { { { "value", "course" }, { "label", "Course learners" } },
                { { "value", "public" }, { "label", "Everyone" } } } } };
}

inline Json home(
    const Json &rooms = Json::array(), const Json &videos = Json::array(), bool rights = true)
{
    return { { "can_host_rooms", rights }, { "can_upload_lessons", rights }, { "rooms", rooms },
        { "videos", videos }, { "options", options() } };
}

inline FakeReply data(const Json &value)
{
    return FakeReply::json({ { "data", value } });
}

/// The newest notice on `anywhere`'s window; empty when none is shown.
inline QString notice(QWidget *anywhere)
{
    const auto labels = anywhere->window()->findChildren<QLabel *>(QStringLiteral("noticeText"));
    return labels.isEmpty() ? QString() : labels.constLast()->text();
}

/// A 422 reply with one message per field, in this order.
inline FakeReply invalid(const QString &message, const Json &errors)
{
    return FakeReply::json({ { "message", message.toStdString() }, { "errors", errors } }, 422);
}

/// A studio form on the navigator, for a new item or, with `loaded`, item `id` answered from
/// `path`; once it has loaded.
template <typename Form> struct FormHost
{
    FormHost(TestApp &app, const QString &path, qint64 id, const std::optional<Json> &loaded)
    {
        if (loaded) {
            app.server.on(QStringLiteral("GET"), path, data(*loaded));
        }
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        form = new Form(
            StudioHome::fromJson(home()), loaded ? std::optional<qint64>(id) : std::nullopt);
        navigator.open(form);
        navigator.resize(800, 900);
        navigator.show();
        QVERIFY(QTest::qWaitFor([&] { return !form->isLoading(); }, 5000));
        // The form was hidden under the spinner: lay it out before clicking at its buttons.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    ~FormHost() { setAppNavigator(nullptr); }
    FormHost(const FormHost &) = delete;
    FormHost &operator=(const FormHost &) = delete;

    template <typename W> W *find(const char *name) const
    {
        return form->template findChild<W *>(QLatin1String(name));
    }
    [[nodiscard]] QuibButton *primary() const { return form->form()->submitButton(); }
    /// Clicks "primary" (the submit button) or the button of that name.
    void press(const char *button) const
    {
        QTest::mouseClick(
            button == QByteArrayView("primary") ? primary() : find<QuibButton>(button),
            Qt::LeftButton);
    }

    /// Answers the prompt holding the input `name` once it shows: `edit` changes the input,
    /// then the prompt is confirmed (or dismissed without `edit`).
    template <typename Input>
    bool answerPicker(const char *name, const std::function<void(Input *)> &edit) const
    {
        PromptDialog *dialog = nullptr;
        Input *input = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    input = navigator.window()->findChild<Input *>(QLatin1String(name));
                    dialog = input ? qobject_cast<PromptDialog *>(input->window()) : nullptr;
                    return dialog && dialog->isVisible();
                },
                3000)) {
            return false;
        }
        if (edit) {
            edit(input);
            QTest::mouseClick(
                dialog->findChild<QWidget *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        } else {
            dialog->reject();
        }
        return true;
    }

    Navigator navigator;
    QPointer<Form> form;
};

} // namespace studio_test
