#include "output/png.h"

#include <QBuffer>

std::string PngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  image.save(&device, "PNG");
  return bytes.toStdString();
}
