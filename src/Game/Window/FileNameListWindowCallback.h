#pragma once
// Told whenever the selected file of a FileNameListWindow changes.

namespace Kvar
{
    class FileNameListWindow;

    class FileNameListWindowCallback
    {
    public:
        virtual void OnFileNameSelectionChanged(FileNameListWindow* window) = 0;

    protected:
        ~FileNameListWindowCallback() = default;
    };
}
