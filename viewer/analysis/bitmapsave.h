#pragma once
// The save buttons of the spectrum window and of its plots: the picture goes as a bitmap to one fixed file,
// "mollis.bmp" in the home folder, without a dialog, replacing the last one. A picture that cannot be written
// is named in one message ("notSaved" of section "frq", the file and the reason); no partial file is left and
// an older picture stays as it was.
#include <QImage>
#include <QString>

namespace bitmapsave {

QString mollisPath();
// True when the picture was written.
bool saveMollis(const QImage& picture);

}  // namespace bitmapsave
