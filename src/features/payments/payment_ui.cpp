#include "features/payments/payment_ui.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace payment_ui {

QLabel *label(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    AppTheme::setTextRole(l, role);
    return l;
}

QLabel *boldLabel(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    // No text role: the style sheet's rule for it would set the weight back.
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    const QFont font = AppTheme::textFont(role);
    quib::styleText(l, font.pixelSize(), QFont::Bold, AppTheme::textColor(role));
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    quib::styleText(l, 13, QFont::Medium, ThemeColors::body);
    return l;
}

QLabel *fieldError(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setContentsMargins(12, 4, 0, 0);
    quib::styleText(l, 12, QFont::Normal, ThemeColors::error);
    l->hide();
    return l;
}

QLabel *errorBox(QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setObjectName(QStringLiteral("errorBox"));
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setStyleSheet(QStringLiteral("QLabel#errorBox { background-color: %1; color: %2;"
                                      " border: 1px solid %3; border-radius: 8px;"
                                      " padding: 10px 12px; font-size: 13px; }")
                               .arg(ThemeColors::dangerBackground.name(),
                                    ThemeColors::dangerText.name(),
                                    ThemeColors::overlay(ThemeColors::dangerBackground,
                                                         ThemeColors::danger, 0.2)
                                            .name()));
    box->hide();
    return box;
}

void setShownText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QScrollArea *scrollColumn(QWidget *content, int maxWidth)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);

    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    // The side stretches take only what the capped content leaves, keeping it centred.
    content->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(content, 1000);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

} // namespace payment_ui
