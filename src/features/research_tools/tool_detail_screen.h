#pragma once

#include "core/providers/provider_element.h"
#include "models/member/tool.h"
#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;

/// One research tool: name, version, price, description and the button that buys it.
class ToolDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded tool is called.
    ToolDetailScreen(QString slug, QString title, QWidget *parent = nullptr);
    ~ToolDetailScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

private:
    QWidget *buildBody(const Tool &tool);

    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
    ProviderSubscription m_rates;
};
