#pragma once

#include <functional>

class CSettings;
class MessageService;

// What the service login works with, from whoever opens it: the settings
// (texts, the service password; a connect keeps the port it found in
// m_nComPort), the message service for its boxes, and showPort, which shows
// the port a connect found while the login stays open (the main window's port
// pane; empty when nothing shows it). All of it outlives the login.
struct ServiceContext {
    CSettings& settings;
    MessageService& messages;
    std::function<void(int port)> showPort;
};
