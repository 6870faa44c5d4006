#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <QUrl>

class FormFrame;

/// Links to the public help pages (opened in the browser) and a message form to the staff.
class HelpScreen : public PageScaffold
{
    Q_OBJECT

public:
    struct Link
    {
        QString label;
        QString icon;
        QString path;
    };

    explicit HelpScreen(QWidget *parent = nullptr);
    ~HelpScreen() override;

    /// The help pages, in the order shown.
    [[nodiscard]] static const QList<Link> &links();
    /// Where `path` lives on the site of `origin` (one trailing "/" of the origin dropped).
    [[nodiscard]] static QUrl linkUrl(const QString &origin, const QString &path);

private:
    void send();

    FormFrame *m_form = nullptr;
};
