#pragma once
// Takes the place of the desktop for the URLs of one scheme that QDesktopServices::openUrl opens,
// for as long as it lives, and records them.

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <vector>

namespace tarvelo::test {

class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme) : scheme_(scheme) { QDesktopServices::setUrlHandler(scheme_, this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }

  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }

 private:
  QString scheme_;
};

}  // namespace tarvelo::test
