#pragma once
// Controls carry object names, by which tests, screenshots and the windows' own look-ups find them.
#include <QString>

// Names an object where it is made: `button = named(new QPushButton(this), "btnOK");`.
template <class T>
T* named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}
