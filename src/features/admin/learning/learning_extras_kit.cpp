#include "features/admin/learning/learning_extras_kit.h"

#include "core/api_exception.h"
#include "core/format.h"
#include "core/json.h"
#include "features/admin/admin_paged_list.h"
#include "theme/theme_colors.h"
#include "widgets/labels.h"
#include "widgets/quib/quib_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <nlohmann/json.hpp>

namespace learning_extras {

QString when(const Json &row, std::string_view key, const QString &pattern)
{
    const std::optional<QDateTime> at = json::lenientDateTime(row, key);
    return at ? format::dateTime(*at, pattern) : QStringLiteral("—");
}

QString duration(const Json &row, std::string_view key)
{
    const auto found = row.find(std::string(key));
    qint64 seconds = 0;
    if (found != row.end() && found->is_number()) {
        seconds = found->is_number_float() ? qint64(found->get<double>()) : found->get<qint64>();
    }
    if (seconds < 60) {
        return QString::number(seconds) + u's';
    }
    return format::hoursMinutes(seconds);
}

QString errorText(const ApiException &error)
{
    return strictFieldError(error);
}

QString shownOr(const Json &row, std::string_view key, const QString &missing)
{
    return json::isPresent(row, key) ? json::textForm(row, key) : missing;
}

QString capital(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

QWidget *card(QWidget *child, std::function<void()> onTap)
{
    return new QuibCard(child, 14, std::move(onTap));
}

QLabel *bold(const QString &text)
{
    QLabel *label = labels::styled(text, { 14, QFont::Bold, ThemeColors::onSurface });
    label->setWordWrap(true);
    return label;
}

QLabel *sub(const QString &text, const QColor &color)
{
    QLabel *label = labels::styled(
        text, { 12, QFont::Normal, color.isValid() ? color : ThemeColors::secondary });
    label->setWordWrap(true);
    return label;
}

QWidget *titleLine(const QString &title, QWidget *badge)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(bold(title), 1);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    return line;
}

} // namespace learning_extras

namespace learning_extras {

QPushButton *textButton(const QString &label, std::function<void()> onPressed, const QColor &color)
{
    auto *button = new QPushButton(label);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QColor shown = color.isValid() ? color : ThemeColors::primary;
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px;"
                                         " font-weight: 600; }")
                              .arg(shown.name()));
    QObject::connect(button, &QPushButton::clicked, button, [fn = std::move(onPressed)] { fn(); });
    return button;
}

bool canManage(const ExtrasList *list)
{
    const auto *first = list ? list->firstPage() : nullptr;
    return first && json::isTrue(first->extra, "can_manage");
}

std::optional<qint64> openableRoom(const Json &row)
{
    const auto found = row.find("room_id");
    if (json::isTrue(row, "room_deleted") || found == row.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->is_number_float() ? qint64(found->get<double>()) : found->get<qint64>();
}

std::optional<qint64> rowId(const Json &row)
{
    const auto found = row.find("id");
    if (found == row.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->is_number_float() ? qint64(found->get<double>()) : found->get<qint64>();
}

} // namespace learning_extras

QCoro::Task<learning_extras::ExtrasList::Page> learning_extras::listPage(
    QCoro::Task<LearningPage> request)
{
    LearningPage page = co_await std::move(request);
    ExtrasList::Page listed;
    listed.page = page.page();
    listed.lastPage = page.lastPage();
    listed.total = page.total();
    listed.rows = std::move(page.rows);
    listed.extra = std::move(page.meta);
    co_return listed;
}
