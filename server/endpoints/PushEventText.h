#pragma once
// A notification's event on the push channel: its id, which the phone sends back as
// Last-Event-ID, and the record. The one place that writes it, for live events and the replay of
// missed ones alike; formatted once per notification, however many channels it goes to.

#include "server/domain/PushNotification.h"
#include "server/http/EventFeed.h"

namespace brisk::server {

EventText PushEventText(const PushNotification& notification);

}  // namespace brisk::server
