#pragma once

// A course object that can be put back into its state before a run. The game controller
// finds implementers with GetComponentsInChildren<IBaseGameObject>(true).
class IBaseGameObject {
public:
    virtual ~IBaseGameObject() = default;
    virtual void Initialize() = 0;

protected:
    IBaseGameObject() = default;
    IBaseGameObject(const IBaseGameObject&) = default;
    IBaseGameObject& operator=(const IBaseGameObject&) = default;
};
