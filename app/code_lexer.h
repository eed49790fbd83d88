#pragma once
// The code editor's lexer: applies the Easy Language line styler's runs and fold levels to the
// lines the editor asks for, in the page's colours. All the deciding is in the styler.

#include <Qsci/qscilexercustom.h>

#include <QFont>
#include <vector>

#include "render/line_styles.h"

namespace codelark::app {

class CodeLexer final : public QsciLexerCustom {
    Q_OBJECT

public:
    explicit CodeLexer(const QFont& font, QObject* parent = nullptr);

    const char* language() const override { return "Easy Language"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    const LineStyler& styler() const { return styler_; }

private:
    LineStyler styler_;
    std::vector<StyleRun> runs_;
    QFont font_;
};

}  // namespace codelark::app
