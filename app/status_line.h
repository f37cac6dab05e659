// The strip along the bottom of the window that shows the whole text of the
// last outcome, wrapped over its lines (a path breaks where it must).
#pragma once

#include <QFrame>
#include <QString>

namespace quorvex::app {

class StatusLine final : public QFrame {
    Q_OBJECT
public:
    // Lines of text the strip holds.
    static constexpr int kLines = 4;

    explicit StatusLine(QWidget* parent);
    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The strip's height for its font: kLines lines and the frame.
    int StripHeight() const;
    // The rectangle the text is drawn in, and the height the text needs there.
    QRect TextRect() const;
    int TextHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
};

}  // namespace quorvex::app
