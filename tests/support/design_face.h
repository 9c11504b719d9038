#pragma once

// The face the design fonts come out in here. The designs ask for Times New
// Roman; where it is not installed they take its metric twin, Liberation
// Serif, which the checks of the texts' fit were measured with.

#include <QFontInfo>
#include <QString>

#include "forms/form_builder.h"

namespace support {

inline QString DesignFace() {
    return QFontInfo(forms::DesignFont({12, false, false, false})).family();
}

// Why a check measured in Liberation Serif is skipped, or nullptr when the
// design fonts come out in it here.
inline const char* LiberationSerifMissing() {
    return DesignFace() == QStringLiteral("Liberation Serif")
               ? nullptr
               : "measured in Liberation Serif, which the design takes only where Times New Roman "
                 "is not installed; here it comes out in another face";
}

}  // namespace support
