// The main window and start-up sequence live in this layer.
