#pragma once

#include "data/LocalizationUIText.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"

// One language's entry of a label's table: its text part and an optional picture.
class LocalizationDataBase {
public:
    virtual ~LocalizationDataBase() = default;

    virtual sw::SystemLanguage Language() const = 0;
    virtual const LocalizationUIText& UIText() const = 0;
    // Null: keep the image's picture.
    virtual const sw::Sprite* UIImage() const = 0;

protected:
    LocalizationDataBase() = default;
    LocalizationDataBase(const LocalizationDataBase&) = default;
    LocalizationDataBase& operator=(const LocalizationDataBase&) = default;
};
