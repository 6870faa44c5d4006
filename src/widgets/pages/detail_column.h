#pragma once

#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QWidget>

class QGridLayout;
class QLabel;

/// The facts of a record, one a row: the fact's name in a column of fixed width, then its
/// value as plain text the member can select and copy (an order or account number).
class DetailColumn : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        int nameWidth = 130;
        /// Between the name's column and the value.
        int gap = 0;
        labels::Look name { 14, QFont::Normal, ThemeColors::secondary };
        labels::Look value { 14, QFont::Medium, ThemeColors::onSurface };
    };

    explicit DetailColumn(QWidget *parent = nullptr);
    explicit DetailColumn(const Look &look, QWidget *parent = nullptr);

    /// Adds a row; returns the value's label.
    QLabel *addRow(const QString &name, const QString &value);

private:
    Look m_look;
    QGridLayout *m_grid;
};
