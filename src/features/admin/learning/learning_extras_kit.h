#pragma once

// What the learning extras share: date and duration texts, a refusal's text, a card's title
// line, the reason sheet of a removal and the view of one read.

#include "data/admin/admin_learning_extras_repository.h"
#include "widgets/async_value_view.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ApiException;
class QWidget;

namespace learning_extras {

/// The date-time in local time with `pattern`; "—" when absent or unreadable.
[[nodiscard]] QString when(
    const std::optional<QDateTime> &at, const QString &pattern = QStringLiteral("d MMM y HH:mm"));
/// Seconds as "59s" below a minute, else as hours and minutes ("1h 0m").
[[nodiscard]] QString duration(qint64 seconds);
/// The first message of the first field the server named, else the refusal's message.
[[nodiscard]] QString errorText(const ApiException &error);
/// `text` with its first character in upper case.
[[nodiscard]] QString capital(const QString &text);

/// How the extras word a failed read: the refusal's text (its first field error first), else
/// the failure's own text, in red, with "Retry" where the view can read again.
[[nodiscard]] AsyncValueViewBase::ErrorLook readLook();

/// A card's first line: `title` taking the free width, `badge` (may be null) at its end.
[[nodiscard]] QWidget *titleLine(const QString &title, QWidget *badge);

/// The reason sheet of a removal in the extras: `confirmLabel` in red; a reason shorter than
/// three characters keeps the sheet open, holding it.
[[nodiscard]] prompts::TextQuestion reasonQuestion(
    const QString &title, const QString &hint, const QString &confirmLabel);

/// One read of the extras shown whole: a spinner while it runs, then what `build` makes of
/// the reply, or the failure's text in red. A read begun later drops the reply of an earlier
/// one. It reads when first shown.
class ExtrasReadView : public AsyncValueViewBase
{
    Q_OBJECT

public:
    /// Makes the view of a reply read.
    using MakeView = std::function<QWidget *()>;
    using Read = std::function<QCoro::Task<MakeView>()>;

    /// A read of `read`'s reply, shown by `build`.
    template <typename T>
    [[nodiscard]] static Read reading(
        std::function<QCoro::Task<T>()> read, std::function<QWidget *(const T &)> build)
    {
        return [read = std::move(read), build = std::move(build)] {
            return readThenBuild(read, build);
        };
    }

    /// When F5, refreshButton() and "Retry" read again.
    enum class Rereads {
        never,
        /// While a reply is shown; a failure stays until the page is opened anew.
        whileShown,
        /// After a failure too.
        always,
    };

    ExtrasReadView(Read read, Rereads rereads, QWidget *parent = nullptr);
    ~ExtrasReadView() override;

    /// Reads again, the spinner showing until the reply comes.
    void load();
    /// A refresh button for the app bar, shown only while a reply is shown; null when it never
    /// reads again.
    [[nodiscard]] QWidget *refreshButton(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Static, with its arguments in the coroutine: the view may close while it waits.
    template <typename T>
    static QCoro::Task<MakeView> readThenBuild(
        std::function<QCoro::Task<T>()> read, std::function<QWidget *(const T &)> build)
    {
        auto reply = std::make_shared<const T>(co_await read());
        co_return [reply, build] { return build(*reply); };
    }

    QCoro::Task<> readNow();
    void offerRefresh(bool replyShown);

    Read m_read;
    Rereads m_rereads;
    bool m_started = false;
    int m_tag = 0;
};

} // namespace learning_extras
